// Shared helpers for the search tests: positions from piece lists and a
// fresh search Worker per test, its state under the names the search uses.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "../test_board.h"
#include "engine/eval.h"
#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"
#include "search/hash.h"
#include "search/history.h"
#include "search/monotonic_clock.h"
#include "search/sort.h"
#include "search/think.h"

namespace korvel::testing {

// Pieces as "wc3" (white man), "Wc3" (white king), "bd4", "Bd4"; side 'w' or 'b'.
inline std::string PositionText(std::initializer_list<const char*> pieces, char side) {
    std::string text(32, '.');
    for (const char* piece : pieces) {
        const std::string square = piece + 1;
        for (int k = 0; k < 32; ++k)
            if (square == SquareNames[PlayableCells[k]]) text[k] = piece[0];
    }
    return text + side;
}

// A test body reads and sets the Worker's state as the search code does:
// the names below are the Worker's members and its classic search's (and
// the engine's calls on its position), so that each test checks the search
// through the object.
class SearchTest : public ::testing::Test {
public:
    // The Worker of the running test, for hosts and clocks that are not
    // members of the fixture.
    static inline Worker* Current = nullptr;

protected:
    SearchTest() { Current = &W; }
    ~SearchTest() override { Current = nullptr; }

    void SetUp() override {
        DrawPieceKeys(42);
        InitHashTable();
        ClearHistory();
        HashFrom = HashTo = 0;
        StopSearch = false;
        AnalysisMode = false;
        NodeCount = 0;
        TimeBudget = 1'000'000;
        StartThinkTimer();
    }
    void TearDown() override {
        W.SetHost(nullptr);
        SetMonotonicClock(nullptr);
    }

    HashTable table_;
    std::unique_ptr<Worker> worker_ = std::make_unique<Worker>(table_);
    Worker& W = *worker_;

    // The settings Think reads (the game's, as Think has always taken them).
    std::uint8_t ControlMode = 2;
    std::uint8_t MaxDepth = 99;
    std::int32_t ThinkClock = 0;
    std::int32_t HashSizeMB = 16;

    std::uint8_t (&Board)[BoardStorage] = W.Pos.Board;
    std::uint64_t& HashKey = W.Pos.HashKey;
    std::uint8_t& WhiteCount = W.Pos.WhiteCount;
    std::uint8_t& BlackCount = W.Pos.BlackCount;
    Move (&MoveList)[MoveListPlies * MaxMovesPerPly + 1] = W.MoveList;
    std::int32_t (&MoveListEnd)[MoveListPlies + 1] = W.MoveListEnd;
    std::int32_t (&MoveScore)[MoveListPlies * MaxMovesPerPly + 2] = W.MoveScore;
    ClassicSearch& Classic = W.Classic();
    KillerPair (&Killers)[MaxSearchPly + 1][2] = Classic.history_.Killers;
    std::int32_t (&History)[HistorySize] = Classic.history_.History;
    std::uint8_t& HashFrom = Classic.hashFrom_;
    std::uint8_t& HashTo = Classic.hashTo_;
    std::int16_t& HashScore = Classic.hashScore_;
    std::uint8_t& HashFlag = Classic.hashFlag_;
    std::uint8_t& HashDepth = Classic.hashDepth_;
    std::int64_t& NodeCount = W.NodeCount;
    std::int32_t& ThinkTime = W.ThinkTime;
    std::int32_t& TimeBudget = W.TimeBudget;
    bool& AnalysisMode = W.AnalysisMode;
    std::atomic<bool>& StopSearch = W.StopSearch;

    void InitHashTable() { table_.Init(HashSizeMB); }
    // The Worker's root, and the program's board with it (for the reference
    // searches that play on that one).
    void SetPosition(std::string_view text) {
        korvel::SetPosition(W.Pos, text);
        korvel::SetPosition(GameBoard, text);
    }
    void SetStartPosition() { SetPosition(InitialPosition); }
    std::string PositionToString() const { return korvel::PositionToString(W.Pos); }
    void MakeMove(const Move& m) { korvel::MakeMove(W.Pos, m); }
    void UnmakeMove(const Move& m) { korvel::UnmakeMove(W.Pos, m); }
    std::int32_t Evaluate() const { return korvel::Evaluate(W.Pos); }
    void GenerateCaptures(int ply) { korvel::GenerateCaptures(W.Pos, W, ply); }
    void GenerateQuiet(int ply) { korvel::GenerateQuiet(W.Pos, W, ply); }
    void GenerateMoves(int ply) { Classic.GenerateMoves(ply); }
    void SortMoves(int first, int last) { korvel::SortMoves(W, first, last); }
    void ScoreCaptures(int ply) { korvel::ScoreCaptures(W, ply); }
    int HistoryIndex(const Move& m) const { return korvel::HistoryIndex(W.Pos, m); }
    void ClearHistory() { Classic.history_.ClearHistory(); }
    void UpdateHistory(const Move& m, std::uint8_t depth, std::uint8_t ply) {
        Classic.history_.UpdateHistory(W.Pos, m, depth, ply);
    }
    void ProbeHash() {
        const HashEntry e = table_.Probe(W.Pos.HashKey);
        HashFrom = e.from;
        HashTo = e.to;
        HashScore = e.score;
        HashFlag = e.flag;
        HashDepth = e.depth;
    }
    std::int32_t Search(std::int32_t alpha, std::int32_t beta, std::int32_t depth, std::int32_t ply, std::int32_t carry,
                        Line& line) {
        return Classic.Search(alpha, beta, depth, ply, carry, line);
    }
    std::int32_t Quiesce(std::int32_t alpha, std::int32_t beta, std::int32_t ply) {
        return Classic.Quiesce(alpha, beta, ply);
    }
    void InstallEngineHost(EngineHost* host) { W.SetHost(host); }
    void StartThinkTimer() { W.ThinkStart = MonotonicNow(); }
    std::int32_t ComputeTimeBudget(std::int32_t clock) const { return korvel::ComputeTimeBudget(ControlMode, clock); }
    // Think under the settings above; AnalysisMode as set on the Worker.
    bool Think(Move& best) {
        SearchOptions options;
        options.Kind = SearchKind::Classic;
        options.MaxDepth = MaxDepth;
        options.TimeBudgetMs = ComputeTimeBudget(ThinkClock);
        options.Analysis = AnalysisMode;
        return W.Think(best, options);
    }
    // Depth that Search stored for the Worker's position, or -1.
    int StoredDepth() {
        ProbeHash();
        return HashFlag == HashFlagEmpty ? -1 : HashDepth;
    }
};

}  // namespace korvel::testing

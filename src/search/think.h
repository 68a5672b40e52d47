// The search: principal-variation alpha-beta with a capture search, driven by
// iterative deepening under a time budget, a node budget or up to a depth.
//
// A Worker is one search: its own position, move lists, killers, history,
// node count, clock and stop flag. Any number of Workers may search at once
// (on any threads); the only thing they share is the transposition table
// (search/hash.h), which is safe for that. A Worker is large (about 350 KB)
// and belongs on the heap.
//
// The public surface, which callers build on:
//   Worker w;                          // or Worker w(table)
//   w.Pos = position;                  // the root
//   w.SetHost(&host);                  // best lines and a polling hook
//   w.Think(best, options);            // on the caller's thread
//   w.Stop();                          // from any thread, heard at once
// The host's BestLineFound receives each new best line of the root as it is
// found, and its ProcessMessages is called every ClockCheckInterval nodes
// and after each line; both run on the searching thread, which is never the
// window's.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/eval.h"
#include "engine/eval_features.h"
#include "engine/position.h"
#include "search/bucket_table.h"
#include "search/hash.h"
#include "search/history.h"
#include "search/options.h"
#include "search/strong_state.h"

namespace korvel {

// |score| >= MateBand: won or lost, WinScore less the plies to the end (from
// the root). Wide enough for the longest wins of the endgame tables; no
// evaluation comes near it.
constexpr std::int32_t MateBand = WinScore - 2000;
constexpr int ClockCheckInterval = 200000;  // nodes between clock checks
constexpr int MaxLineLength = 100;

// A best line: Move[0].CaptureCount holds the length; Move[count] is the
// move made at the node that owns the line, Move[1] the last of the line.
struct tline {
    tmove Move[MaxLineLength + 1];

    std::uint8_t& Count() { return Move[0].CaptureCount; }
    std::uint8_t Count() const { return Move[0].CaptureCount; }
    tmove& Root() { return Move[Count()]; }
};

// line := child followed by m (m nearer the root, so at the top); a child
// line at full length loses its last move.
inline void PrependToLine(tline& line, const tline& child, const tmove& m) {
    const int count = child.Count() < MaxLineLength ? child.Count() : MaxLineLength - 1;
    for (int i = 1; i <= count; ++i) line.Move[i] = child.Move[i];
    line.Move[count + 1] = m;
    line.Count() = static_cast<std::uint8_t>(count + 1);
}

inline void CopyLine(tline& to, const tline& from) {
    for (int i = 1; i <= from.Count(); ++i) to.Move[i] = from.Move[i];
    to.Count() = from.Count();
}

// The best few root moves of an iteration with their exact scores and
// lines, best first, for a level to choose among (search/level_choice.h).
struct RootCandidates {
    static constexpr int Most = 4;
    int Count = 0;
    std::int32_t Score[Most];
    int RootIndex[Most];  // where the move stood in the iteration's root list
    tline Line[Most];
};

// A new best line of the root search, in the search's own figures; the texts
// a person reads are made from it above the search (text/report.h).
struct SearchReport {
    std::int32_t Depth;      // the iteration, in plies
    std::int32_t ElapsedMs;  // since the search started
    std::int64_t Nodes;      // searched so far
    std::int32_t Score;      // for the side to move at the root
    // The root lies within the endgame tables the search probes, so Score is
    // their verdict under the draw rules: a win or a loss at its distance
    // (see MateBand), 0 a draw.
    bool InTables;
    int LineLength;
    tmove Line[MaxLineLength];  // Line[0] is the root move
};

// Where a search reports to. Both calls come on the searching thread.
class EngineHost {
public:
    virtual ~EngineHost() = default;
    // A polling hook: called every ClockCheckInterval nodes and after each
    // best line, where the owner of the search may look at its own stop
    // requests (a protocol reading its input, the game passing on a Stop)
    // and call Stop.
    virtual void ProcessMessages() {}
    // Receives each new best line of the root search, as it is found. The
    // report lives only for the call.
    virtual void BestLineFound(const SearchReport& report) { (void)report; }
};

class Worker : public MoveStack, public SearchHistory {
public:
    explicit Worker(HashTable& table = SharedHashTable());
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Whether Think begins by clearing the stop flag (a Stop before it is
    // then forgotten) or keeps it (a thread pool's helper, which must hear a
    // Stop that came before its thread got going).
    enum class StopFlag : std::uint8_t { Clear, Keep };

    // Chooses a move for Pos within the options' limits. Returns false, and
    // leaves result untouched, when the side to move has no legal move; a
    // lone legal move is returned without a search. Pos is as it was after
    // the call.
    bool Think(tmove& result, const SearchOptions& options, StopFlag stop = StopFlag::Clear);
    // Ends a running search as soon as it looks (every node); it returns
    // the best move found so far. Safe from any thread. A search that
    // starts afterwards runs normally.
    void Stop() { StopSearch.store(true, std::memory_order_relaxed); }
    bool Stopped() const { return StopSearch.load(std::memory_order_relaxed); }
    // Whether Think is running.
    bool Thinking() const { return thinking_.load(std::memory_order_relaxed); }

    // nullptr: a silent host that does nothing.
    void SetHost(EngineHost* host);
    EngineHost& Host() const { return *host_; }
    HashTable& Table() const { return *table_; }
    // The selective search's table; nullptr: the shared one.
    void SetStrongTable(BucketTable* table) { strongTable_ = table; }

    // The legal moves of a ply, ordered with what this search has learned:
    // captures by pieces taken, quiet moves by the table's move, killers and
    // history (search/sort.cpp).
    void GenerateMoves(int ply);

    std::int32_t Search(std::int32_t alpha, std::int32_t beta, std::int32_t depth, std::int32_t ply,
                        std::int32_t carry, tline& line);
    // The capture search. The selective search's (CarriedMasks) takes the
    // board's masks from Strong.Masks and carries them on; the classic one
    // reads them from the board.
    template <bool CarriedMasks = false>
    std::int32_t Quiesce(std::int32_t alpha, std::int32_t beta, std::int32_t ply);
    std::int32_t RootSearch(std::int32_t depth, tline& line);

    // The selective search (SearchKind::Selective, search/strong.cpp).
    bool ThinkStrong(tmove& result, const SearchOptions& options, StopFlag stop = StopFlag::Clear);
    std::int32_t StrongSearch(std::int32_t alpha, std::int32_t beta, std::int32_t depth, std::int32_t ply,
                              bool pvNode, tline& line);
    std::int32_t StrongRoot(std::int32_t alpha, std::int32_t beta, std::int32_t depth, tline& line);
    // The root of a level's search: exact scores for the best `wanted` root
    // moves (the others only shown to be no better), kept in candidates.
    std::int32_t StrongRootCandidates(std::int32_t depth, int wanted, RootCandidates& candidates, tline& line);

    // The position searched: the root while no search runs.
    Position Pos;

    // Exchange with the table: a probe fills them, the search fills them
    // before a store. They keep their values between searches of the same
    // Worker (the next search's root ordering sees what the last one left,
    // which bench's signature depends on).
    std::uint8_t HashFrom = 0;
    std::uint8_t HashTo = 0;
    std::int16_t HashScore = 0;
    std::uint8_t HashFlag = HashFlagEmpty;
    std::uint8_t HashDepth = 0;

    // The figures of the search running or last run.
    std::int64_t NodeCount = 0;  // 64 bits: a long analysis passes 2^31 nodes
    std::int32_t ThinkTime = 0;  // ms since the search started, as last measured
    std::int32_t TimeBudget = DepthControlBudget;  // ms the search may take
    std::int64_t MaxNodes = 0;   // 0: no node limit
    bool AnalysisMode = false;
    std::int64_t ThinkStart = 0;  // MonotonicNow when the search started

    std::atomic<bool> StopSearch{false};

    // The last best line the root search found (what the host was last
    // handed), for a look after Think: its move, score and depth. LineLength
    // 0 when the search reported none (a lone move, or stopped at once).
    SearchReport LastReport{};

    // 0 for a search of its own or a pool's main Worker; a pool's helper n
    // skips some iterations, by its number, so that helpers spread over the
    // depths (threads/pool.h).
    int HelperIndex = 0;

    StrongState Strong;

private:
    // Counts the node and, every ClockCheckInterval nodes (or at the node
    // limit), looks at the clock and lets the host run. True when the search
    // must end: the node returns at once.
    bool ClockCheck() {
        if (++NodeCount < nextCheck_) return false;
        return CheckClock();
    }
    bool CheckClock();
    void ScoreMoves(int ply);
    void ProbeHash();
    void StoreHash();
    // Hands the host a new best line with the figures of this moment (sets
    // ThinkTime), then lets it poll.
    void ReportLine(std::int32_t depth, std::int32_t score, const tline& line);
    void StartThinking(const SearchOptions& options, StopFlag stop);
    // The static score of Pos for the side to move, by the evaluation this
    // search was asked for.
    std::int32_t StaticScore() const { return trainedEval_ ? EvaluateTrained(Pos) : Evaluate(Pos); }
    // The same with Pos's masks already read.
    std::int32_t StaticScore(const BoardMasks& masks) const {
        return trainedEval_ ? EvaluateTrained(Pos, masks) : Evaluate(Pos);
    }
    // The sort keys of a ply's moves, table move first; the node puts its
    // moves in that order as it searches them.
    void OrderStrongMoves(int ply, std::uint8_t tableFrom, std::uint8_t tableTo);
    bool RepeatsOnPath(int ply) const;
    // A level's move among the candidates of its last complete iteration
    // (depth): the best, or another one shown in one more report.
    tmove ChooseAtLevel(const SearchOptions& options, const RootCandidates& candidates, std::int32_t depth);
    // The score of the node from the endgame tables, the draw rules applied,
    // when they hold it.
    bool ProbeTables(int ply, std::int32_t& score);
    void RewardQuietMove(int ply, const tmove& best, int first, int tried, std::int32_t depth);

    std::int64_t nextCheck_ = ClockCheckInterval;
    // A level's candidates: of the iteration running, of the last complete one.
    RootCandidates searching_;
    RootCandidates completed_;
    bool trainedEval_ = false;
    HashTable* table_;
    BucketTable* strongTable_ = nullptr;
    EngineHost* host_;
    std::atomic<bool> thinking_{false};
    bool rootInTables_ = false;
    // The selective search's SearchOptions::LeftOut.
    std::uint16_t leftOut_ = 0;
    bool Uses(SearchPart part) const { return (leftOut_ & part) == 0; }
};

}  // namespace korvel

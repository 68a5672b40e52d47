// The selective search on the endgame tables the build made: it converts
// won endings, holds drawn ones, weighs a win's distance against the draw
// rules and, without tables, searches as it always did.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"
#include "game/draws.h"
#include "search/bucket_table.h"
#include "search/game_path.h"
#include "search/think.h"
#include "search_fixture.h"
#include "tables/probe.h"

#ifndef KORVEL_TABLES_DIR
#error "KORVEL_TABLES_DIR must name the folder of the tables the build made"
#endif

using namespace korvel;
using korvel::testing::PositionText;

namespace {

const tables::TableSet& BuiltTables() {
    static const tables::TableSet set({KORVEL_TABLES_DIR});
    return set;
}

tables::Outcome ProbeText(const std::string& text) {
    const std::optional<tables::Absolute> board = tables::AbsoluteFromText(text);
    EXPECT_TRUE(board.has_value()) << text;
    const std::optional<tables::Outcome> outcome = BuiltTables().Probe(*board);
    EXPECT_TRUE(outcome.has_value()) << text;
    return outcome.value_or(tables::Outcome{});
}

class TablesSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        DrawPieceKeys(17);
        classicTable.Init(1);
        table.Init(4);
        worker->SetStrongTable(&table);
        ASSERT_GE(BuiltTables().Pieces(), 4);
    }

    // The strong search's move and root score for text, within a node
    // budget, with the tables or without, and the game before it.
    tmove Think(const std::string& text, std::int64_t nodes, const tables::TableSet* tables,
                const GamePath* game = nullptr, int depth = 99) {
        SetPosition(worker->Pos, text);
        worker->Pos.HashKey = ComputeHashKey(worker->Pos);
        SearchOptions options;
        options.Kind = SearchKind::Strong;
        options.MaxDepth = depth;
        options.MaxNodes = nodes;
        options.Game = game;
        options.Tables = tables;
        host = {};
        worker->SetHost(&host);
        tmove best{};
        found = worker->Think(best, options);
        return best;
    }

    struct LastLine : EngineHost {
        void BestLineFound(const SearchReport& report) override { last = report; }
        SearchReport last{};
    } host;

    // Plays the engine against itself from start, with the tables, the draw
    // rules judging the game as the program does; returns the plies played
    // and the reason it ended (None: a side has no move, or maxPlies).
    std::pair<int, EndReason> SelfPlay(const std::string& start, int maxPlies, std::string& end) {
        DrawWatch watch(start);
        auto path = std::make_unique<GamePath>();
        Position p;
        SetPosition(p, start);
        auto moves = std::make_unique<MoveStack>();
        for (int ply = 0; ply < maxPlies; ++ply) {
            GenerateLegal(p, *moves, 0);
            if (moves->MoveListEnd[0] == 0) {
                end = PositionToString(p);
                return {ply, EndReason::NoMove};
            }
            watch.FillGamePath(*path, true);
            const tmove best = Think(PositionToString(p), 20000, &BuiltTables(), path.get());
            // Play the generator's own record of the move chosen.
            const tmove* played = nullptr;
            for (int i = 1; i <= moves->MoveListEnd[0] && !played; ++i)
                if (MoveToLongText(moves->MoveList[i]) == MoveToLongText(best)) played = &moves->MoveList[i];
            EXPECT_NE(played, nullptr);
            if (!played) break;
            watch.Play(*played);
            MakeMove(p, *played);
            if (const EndReason draw = watch.Draw(); draw != EndReason::None) {
                end = PositionToString(p);
                return {ply + 1, draw};
            }
        }
        end = PositionToString(p);
        return {maxPlies, EndReason::None};
    }

    HashTable classicTable;
    BucketTable table;
    std::unique_ptr<Worker> worker = std::make_unique<Worker>(classicTable);
    bool found = false;
};

}  // namespace

namespace {

// The rule judged on the counters alone: where the loser has a lone king
// and no man stands on the board, the plies before the last count.
TEST(RulesDrawBeforeTableWin, CountsThePliesAndMovesBeforeTheLast) {
    struct Case {
        const char* what;
        std::string position;
        DrawCounters counters;
        int plies;
        bool moverWins;
        bool drawn;
    };
    const std::string threeKings = PositionText({"Wa1", "Wc1", "We1", "Bh4"}, 'w');
    const std::string threeKingsBlackToMove = PositionText({"Wa1", "Wc1", "We1", "Bh4"}, 'b');
    const std::string twoKings = PositionText({"Wa1", "Wc1", "Bh4"}, 'w');
    const Case cases[] = {
        // Three kings: 9 plies are five moves of White, four before the
        // capture; fifteen moves end the game.
        {"3 kings, 10 moves made", threeKings, {0, 0, 10, true}, 9, true, false},
        {"3 kings, 11 moves made", threeKings, {0, 0, 11, true}, 9, true, true},
        // Black to move and losing in 10: White's five moves, four before.
        {"3 kings, Black to move", threeKingsBlackToMove, {0, 0, 10, true}, 10, false, false},
        {"3 kings, Black to move, one more", threeKingsBlackToMove, {0, 0, 11, true}, 10, false, true},
        // Kings alone: 30 plies of king moves.
        {"2 kings, 20 plies made", twoKings, {20, 20, 0, false}, 10, true, false},
        {"2 kings, 21 plies made", twoKings, {21, 21, 0, false}, 10, true, true},
        // A man on the board may move and start the count again; two pieces
        // on the losing side may be taken on the way.
        {"a man", PositionText({"Wa1", "Wc1", "wg3", "Bh4"}, 'w'), {29, 29, 0, false}, 10, true, false},
        {"two to lose", PositionText({"Wa1", "Wc1", "Bh4", "Bh6"}, 'w'), {29, 29, 0, false}, 10, true, false},
    };
    for (const Case& c : cases) {
        Position p;
        SetPosition(p, c.position);
        EXPECT_EQ(RulesDrawBeforeTableWin(c.counters, p, c.plies, c.moverWins), c.drawn) << c.what;
    }
}

}  // namespace

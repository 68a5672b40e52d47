// The selective search on the endgame tables the build made: it converts
// won endings, holds drawn ones, weighs a win's distance against the draw
// rules and, without tables, searches as it always did.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"
#include "game/draws.h"
#include "notation/io.h"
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
        worker->SetSelectiveTable(&table);
        ASSERT_GE(BuiltTables().Pieces(), 4);
    }

    // The strong search's move and root score for text, within a node
    // budget, with the tables or without, and the game before it.
    Move Think(const std::string& text, std::int64_t nodes, const tables::TableSet* tables,
               const GamePath* game = nullptr, int depth = 99) {
        SetPosition(worker->Pos, text);
        worker->Pos.HashKey = ComputeHashKey(worker->Pos);
        SearchOptions options;
        options.Kind = SearchKind::Selective;
        options.MaxDepth = depth;
        options.MaxNodes = nodes;
        options.Game = game;
        options.Tables = tables;
        host = {};
        worker->SetHost(&host);
        Move best{};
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
            const Move best = Think(PositionToString(p), 20000, &BuiltTables(), path.get());
            // Play the generator's own record of the move chosen.
            const Move* played = nullptr;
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

namespace {

// Three kings against one off the long diagonal: the tables give a win in
// their distance, and the engine playing both sides, each move searched
// within a small node budget, follows it ply for ply: the winner as fast,
// the loser as slowly as the tables allow, under the draw rules.
TEST_F(TablesSearchTest, ConvertsTheWonEndingInTheTablesDistance) {
    for (const std::string& start :
         {PositionText({"Wh8", "Wc1", "We1", "Bb6"}, 'b'), PositionText({"Wa1", "Wc3", "Wg1", "Bd8"}, 'w')}) {
        const tables::Outcome outcome = ProbeText(start);
        ASSERT_NE(outcome.verdict, tables::Verdict::Draw) << start;
        ASSERT_GT(outcome.plies, 15) << start << ": a long enough win to show the conversion";
        std::string end;
        const auto [plies, reason] = SelfPlay(start, 60, end);
        EXPECT_EQ(reason, EndReason::NoMove) << start << " ended at " << end;
        EXPECT_EQ(plies, outcome.plies) << start;
        EXPECT_EQ(end.find('B'), std::string::npos) << "the lone king was taken: " << end;
    }
}

// The lone king on the long diagonal holds: the strong side never takes
// it, and a draw rule (a repetition, as it happens) ends the game.
TEST_F(TablesSearchTest, HoldsTheDrawnEnding) {
    const std::string start = PositionText({"Wc1", "We1", "Wg1", "Ba1"}, 'w');
    ASSERT_EQ(ProbeText(start).verdict, tables::Verdict::Draw);
    std::string end;
    const auto [plies, reason] = SelfPlay(start, 80, end);
    EXPECT_NE(reason, EndReason::NoMove) << "after " << plies << " plies: " << end;
    EXPECT_NE(reason, EndReason::None) << "a draw rule ends the game";
    EXPECT_NE(end.find('B'), std::string::npos) << end;
    EXPECT_EQ(ProbeText(end).verdict, tables::Verdict::Draw) << end;

    // The root's verdict comes with the report, not without the tables.
    Think(start, 20000, &BuiltTables());
    EXPECT_TRUE(host.last.InTables);
    EXPECT_EQ(host.last.Score, 0);
    EXPECT_EQ(host.last.Depth, 1) << "the first iteration knows the verdict";
    Think(start, 20000, nullptr);
    EXPECT_FALSE(host.last.InTables);
}

// Black to move loses in 22 plies: eleven moves of White, ten before the
// capture. Four of White's fifteen moves against the lone king are made:
// still a win; five: the rule ends the game first unless White gives a king
// away to start the count again, a doubtful win, worth a little to White.
TEST_F(TablesSearchTest, TheFifteenMoveRuleMakesALongWinDoubtful) {
    const std::string start = PositionText({"Wh8", "Wc1", "We1", "Bb6"}, 'b');
    ASSERT_EQ(ProbeText(start), (tables::Outcome{tables::Verdict::Loss, 22}));
    auto game = std::make_unique<GamePath>();
    game->Counters.LonelyKing = true;
    game->Counters.StrongerMoves = 4;
    Think(start, 20000, &BuiltTables(), game.get());
    EXPECT_EQ(host.last.Score, 22 - WinScore);
    game->Counters.StrongerMoves = 5;
    Think(start, 20000, &BuiltTables(), game.get());
    EXPECT_LT(host.last.Score, 0);
    EXPECT_GT(host.last.Score, -100) << "less than a man: the count may well run out first";
    game->RulesOn = false;
    Think(start, 20000, &BuiltTables(), game.get());
    EXPECT_EQ(host.last.Score, 22 - WinScore) << "without the rules the win stands";
}

// Three kings against a lone king on the long diagonal, six of White's
// fifteen moves made: leaving the diagonal loses in 21 plies, more than the
// count has left, yet White wins by giving a king that the lone king must
// take, which starts the count again (a match game went so). Black keeps to
// the diagonal, where the tables give a sure draw.
TEST_F(TablesSearchTest, TheLoneKingKeepsTheSureDrawOverAWinTheCountMightOutlast) {
    const std::string start = PositionText({"Wd8", "Wb6", "Wd6", "Bg7"}, 'b');
    ASSERT_EQ(ProbeText(start).verdict, tables::Verdict::Draw);
    auto game = std::make_unique<GamePath>();
    game->Counters = {12, 12, 6, true};
    const Move move = Think(start, 20000, &BuiltTables(), game.get());
    ASSERT_TRUE(found);
    Position after;
    SetPosition(after, start);
    MakeMove(after, move);
    EXPECT_EQ(ProbeText(PositionToString(after)).verdict, tables::Verdict::Draw) << MoveToLongText(move);
    EXPECT_EQ(host.last.Score, 0);
}

// Five pieces, beyond the tables: the search reaches them through a
// capture and scores the four-piece ending they lead to by its distance.
TEST_F(TablesSearchTest, ScoresTheEndingACaptureLeadsInto) {
    // The tables of five pieces (./build.sh tables) hold the start itself.
    if (BuiltTables().Pieces() > 4) GTEST_SKIP() << "the build's tables hold five pieces";
    // Black's king must take the man on d4, landing on e3, f2 or g1: the
    // root's score is the best of the three endings as the tables value
    // them.
    const std::string start = PositionText({"Wh8", "Wc1", "We1", "wd4", "Bb6"}, 'b');
    Think(start, 200000, &BuiltTables(), nullptr, 6);
    EXPECT_FALSE(host.last.InTables);
    Position p;
    SetPosition(p, start);
    auto moves = std::make_unique<MoveStack>();
    GenerateLegal(p, *moves, 0);
    std::int32_t best = -WinScore;
    for (int i = 1; i <= moves->MoveListEnd[0]; ++i) {
        Position child = p;
        MakeMove(child, moves->MoveList[i]);
        const tables::Outcome o = ProbeText(PositionToString(child));
        const std::int32_t v = o.verdict == tables::Verdict::Draw  ? 0
                               : o.verdict == tables::Verdict::Win ? -(WinScore - 1 - o.plies)
                                                                   : WinScore - 1 - o.plies;
        best = std::max(best, v);
    }
    EXPECT_EQ(host.last.Score, best);
}

}  // namespace

namespace {

// Six pieces, searched one ply deep: each of Black's two captures is met by
// a forced recapture that leaves four. The capture search reaches the
// tables beyond the horizon, so the root's score is theirs, exactly.
TEST_F(TablesSearchTest, TheCaptureSearchScoresTheEndingItReaches) {
    const std::string start = PositionText({"wd4", "wf4", "Wa5", "wh2", "be5", "Bd8"}, 'b');
    auto moves = std::make_unique<MoveStack>();
    // The root's value by hand: every move at both plies is a capture.
    const auto valueOf = [&](Position p, int ply, auto&& self) -> std::int32_t {
        if (p.WhiteCount + p.BlackCount <= 4) {
            const tables::Outcome o = ProbeText(PositionToString(p));
            if (o.verdict == tables::Verdict::Draw) return 0;
            const std::int32_t won = WinScore - ply - o.plies;
            return o.verdict == tables::Verdict::Win ? won : -won;
        }
        GenerateLegal(p, *moves, ply);
        const int first = ply * MaxMovesPerPly + 1;
        EXPECT_GE(moves->MoveListEnd[ply], first) << PositionToString(p);
        std::int32_t best = -WinScore;
        for (int i = first; i <= moves->MoveListEnd[ply]; ++i) {
            EXPECT_GT(moves->MoveList[i].CaptureCount, 0) << PositionToString(p);
            Position child = p;
            MakeMove(child, moves->MoveList[i]);
            best = std::max(best, -self(child, ply + 1, self));
        }
        return best;
    };
    Position p;
    SetPosition(p, start);
    const std::int32_t exact = valueOf(p, 0, valueOf);
    ASSERT_GE(std::abs(exact), MateBand) << "the fixture's endings are decided";

    Think(start, 200000, &BuiltTables(), nullptr, 1);
    EXPECT_EQ(host.last.Score, exact);
    Think(start, 200000, nullptr, nullptr, 1);
    EXPECT_LT(std::abs(host.last.Score), MateBand) << "without the tables, an evaluation";
}

// A table found damaged in the middle of a search was left out without a
// word, and a root within the tables still ended with the first iteration,
// as if the tables had settled it, its score passing for their verdict.
TEST_F(TablesSearchTest, ADamagedTableIsReportedOnceAndTheSearchGoesOnWithoutIt) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / ("korvel_damaged_tables_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::copy(KORVEL_TABLES_DIR, folder);
    // Black's king against two kings, Black to move: every reply of White's
    // root move leads there, and the table is a single block.
    const fs::path damagedFile = folder / "tb_0102.ktb";
    {
        std::fstream file(damagedFile, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(fs::file_size(damagedFile) - 5));
        file.put('\x55');
    }
    tables::TableSet damaged({folder});
    ASSERT_EQ(damaged.Pieces(), BuiltTables().Pieces());
    const std::string start = PositionText({"Wc1", "We1", "Bh4"}, 'w');

    for (int search = 0; search < 2; ++search) {
        const Move best = Think(start, 200000, &damaged, nullptr, 8);
        EXPECT_TRUE(found);
        EXPECT_NE(best.From, best.To);
        EXPECT_FALSE(host.last.InTables) << "the score is the search's own";
        EXPECT_GT(host.last.Depth, 1);
        const std::vector<std::string> reports = damaged.TakeDamageReports();
        if (search == 0) {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_NE(reports[0].find(damagedFile.string()), std::string::npos) << reports[0];
        } else {
            EXPECT_TRUE(reports.empty()) << "reported again: " << reports[0];
        }
    }
    fs::remove_all(folder);
}

}  // namespace

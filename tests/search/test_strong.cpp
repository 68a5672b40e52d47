// The selective search: its table, the moves it returns, scores that carry
// the distance to the end, and the limits it keeps.
#include <gtest/gtest.h>
#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/position.h"
#include "notation/io.h"
#include "search/bucket_table.h"
#include "search/game_path.h"
#include "search/sort.h"
#include "search/think.h"
#include "search_fixture.h"

using namespace korvel;
using korvel::testing::PositionText;

namespace {

class StrongTest : public ::testing::Test {
protected:
    void SetUp() override {
        DrawPieceKeys(7);
        classicTable.Init(1);
        table.Init(1);
        worker->SetSelectiveTable(&table);
    }

    // Runs the strong search on text to depth; the last reported line stays
    // in last.
    Move Think(const std::string& text, int depth, std::int64_t maxNodes = 0, const GamePath* game = nullptr,
               std::uint16_t leftOut = 0) {
        SetPosition(worker->Pos, text);
        worker->Pos.HashKey = ComputeHashKey(worker->Pos);
        SearchOptions options;
        options.Kind = SearchKind::Selective;
        options.MaxDepth = depth;
        options.MaxNodes = maxNodes;
        options.Game = game;
        options.LeftOut = leftOut;
        host = {};
        worker->SetHost(&host);
        Move best{};
        found = worker->Think(best, options);
        return best;
    }

    struct LastLine : EngineHost {
        void BestLineFound(const SearchReport& report) override {
            last = report;
            ++count;
        }
        SearchReport last{};
        int count = 0;
    } host;

    HashTable classicTable;
    BucketTable table;
    std::unique_ptr<Worker> worker = std::make_unique<Worker>(classicTable);
    bool found = false;
};

std::vector<std::string> LegalMoveTexts(const std::string& text) {
    Position p;
    SetPosition(p, text);
    auto moves = std::make_unique<MoveStack>();
    GenerateLegal(p, *moves, 0);
    std::vector<std::string> result;
    for (int i = 1; i <= moves->MoveListEnd[0]; ++i) result.push_back(MoveToLongText(moves->MoveList[i]));
    return result;
}

TEST(BucketTable, KeepsEntriesOfOneBucketApartAndAgesThemOut) {
    BucketTable table;
    table.Init(1);
    // Keys that differ only above the bucket index share one bucket.
    const std::uint64_t stride = std::uint64_t{1} << 40;
    for (std::uint64_t k = 1; k <= 4; ++k)
        table.Store(7 + k * stride, BucketEntry{static_cast<std::int16_t>(-9990 + k), 20, BoundExact, 5, 9});
    for (std::uint64_t k = 1; k <= 4; ++k) {
        BucketEntry e{};
        ASSERT_TRUE(table.Probe(7 + k * stride, e)) << k;
        EXPECT_EQ(e.Score, -9990 + static_cast<int>(k));
        EXPECT_EQ(e.Depth, 20);
        EXPECT_EQ(e.Bound, BoundExact);
        EXPECT_EQ(e.From, 5);
        EXPECT_EQ(e.To, 9);
    }
    BucketEntry e{};
    EXPECT_FALSE(table.Probe(7 + 5 * stride, e));

    // In the same search a shallow newcomer takes the place of the
    // shallowest; after a new search it takes an old deep one's.
    table.Store(7 + 1 * stride, BucketEntry{0, 3, BoundLower, 0, 0});
    EXPECT_TRUE(table.Probe(7 + 1 * stride, e));
    EXPECT_EQ(e.Depth, 20) << "a much shallower bound does not overwrite the key's deeper entry";
    table.NewSearch();
    table.Store(7 + 6 * stride, BucketEntry{1, 1, BoundUpper, 0, 0});
    EXPECT_TRUE(table.Probe(7 + 6 * stride, e));
    int kept = 0;
    for (std::uint64_t k = 1; k <= 4; ++k) kept += table.Probe(7 + k * stride, e) ? 1 : 0;
    EXPECT_EQ(kept, 3);

    table.Clear();
    EXPECT_FALSE(table.Probe(7 + 6 * stride, e));
}

TEST(BucketTable, ATornEntryReadsAsMissingAndAnUnsizedTableStillWorks) {
    BucketTable table;  // never sized: one bucket
    table.Store(12345, BucketEntry{50, 4, BoundExact, 1, 2});
    BucketEntry e{};
    ASSERT_TRUE(table.Probe(12345, e));
    EXPECT_EQ(e.Score, 50);
    EXPECT_FALSE(table.Probe(12346, e));
}

TEST_F(StrongTest, ReturnsALegalMoveAndLeavesThePositionAlone) {
    const std::string positions[] = {
        InitialPosition,
        "bbb.....bb.bbb.b..w.wwwww...w.wwb",
        ".b...bbbbb.bwbw.w.wbw.ww..w...www",
        "..b.b.b...W.bb.b..b.ww...w.w....b",
        "W...w.....B................W....b",
    };
    for (const std::string& text : positions) {
        const Move best = Think(text, 9);
        ASSERT_TRUE(found) << text;
        const auto legal = LegalMoveTexts(text);
        EXPECT_NE(std::find(legal.begin(), legal.end(), MoveToLongText(best)), legal.end()) << text;
        EXPECT_EQ(PositionToString(worker->Pos), text);
        EXPECT_EQ(worker->Pos.HashKey, ComputeHashKey(worker->Pos)) << text;
        EXPECT_EQ(host.last.Depth, 9) << text;
        EXPECT_EQ(MoveToLongText(host.last.Line[0]), MoveToLongText(best)) << text;
    }
}

TEST_F(StrongTest, WinningScoresCountThePliesToTheEnd) {
    // Each capture takes the last black piece: won on the next ply.
    Think(PositionText({"Wa1", "bd4"}, 'w'), 6);
    EXPECT_EQ(host.last.Score, WinScore - 1);
    // The same through the table on a second search.
    Think(PositionText({"Wa1", "bd4"}, 'w'), 6);
    EXPECT_EQ(host.last.Score, WinScore - 1);
    // Lost: the black king catches the last white man in four plies.
    Think(PositionText({"wc3", "bb6", "Bh8"}, 'w'), 8);
    EXPECT_EQ(host.last.Score, 4 - WinScore);
}

TEST_F(StrongTest, NoMoveOrOneMoveNeedsNoSearch) {
    Think(PositionText({"wa1", "bb2", "bc3"}, 'w'), 8);
    EXPECT_FALSE(found);
    const Move only = Think(PositionText({"wa1", "bh8"}, 'w'), 8);
    EXPECT_TRUE(found);
    EXPECT_EQ(MoveToLongText(only), "a1b2");
    EXPECT_EQ(host.count, 0);
}

// Three kings against a man, White to move and winning.
TEST_F(StrongTest, TheDrawRulesAndTheGamesPositionsScoreAsDraws) {
    const std::string text = PositionText({"Wc1", "We1", "Wg1", "bb8"}, 'w');
    Think(text, 6);
    const std::int32_t free = host.last.Score;
    EXPECT_GT(free, 200);

    auto game = std::make_unique<GamePath>();
    // One king move short of fifteen moves of kings alone, and White has
    // nothing but king moves: every line is drawn.
    game->Counters.KingPlies = 29;
    Think(text, 6, 0, game.get());
    EXPECT_EQ(host.last.Score, 0);
    game->RulesOn = false;
    Think(text, 6, 0, game.get());
    EXPECT_EQ(host.last.Score, free) << "with the rules off the search ignores them";

    // Every position White can move to stood earlier in the game.
    game->RulesOn = true;
    game->Counters = {};
    Position p;
    SetPosition(p, text);
    p.HashKey = ComputeHashKey(p);
    auto moves = std::make_unique<MoveStack>();
    GenerateLegal(p, *moves, 0);
    game->Length = 0;
    for (int i = 1; i <= moves->MoveListEnd[0]; ++i) {
        // With Black to move, as the positions after White's moves: every
        // second one back from the root.
        game->Keys[game->Length++] = p.HashKey ^ 1;
        game->Keys[game->Length++] = ChildKey(p, moves->MoveList[i]);
    }
    Think(text, 6, 0, game.get());
    EXPECT_EQ(host.last.Score, 0);
}

// Deep searches lower a failing move's history by the depth squared, again
// and again: its ordering key must stay above the move sort's end marker, or
// the sort runs past the ply's moves and through the search's own state.
TEST(StrongOrdering, QuietMoveKeysStayAboveTheSortsEndMarker) {
    std::int32_t history = 0;
    for (int fails = 0; fails < 2000; ++fails) history = LoweredHistory(history, 99 * 99);
    EXPECT_EQ(history, HistoryFloor);
    for (const std::int32_t h : {0, -100, LowestSortKey, LowestSortKey - 1, -1'000'000, HistoryFloor}) {
        SCOPED_TRACE(h);
        EXPECT_GT(QuietMoveKey(h, false, LowestSortKey), SortEndMarker);
        EXPECT_GE(QuietMoveKey(h, true, LowestSortKey), QuietMoveKey(0, false, LowestSortKey));  // a promotion first
    }
    EXPECT_EQ(QuietMoveKey(-100, false, LowestSortKey), -100);  // above the floor, the history itself

    // The sort keeps a ply's moves in its slice with keys at the floor.
    const auto moves = std::make_unique<MoveStack>();
    const int first = 5 * MaxMovesPerPly + 1;
    for (int i = 0; i < 4; ++i) {
        moves->MoveList[first + i].From = static_cast<std::uint8_t>(i + 1);
        moves->MoveScore[first + i] = i == 2 ? 50 : LowestSortKey;
    }
    moves->MoveScore[first + 4] = 77;  // where the end marker goes; nothing after it is touched
    SortMoves(*moves, first, first + 3);
    EXPECT_EQ(moves->MoveList[first].From, 3);
    EXPECT_EQ(moves->MoveList[first + 1].From, 1);
    EXPECT_EQ(moves->MoveScore[first + 4], SortEndMarker);
    EXPECT_EQ(moves->MoveScore[first + 5], 0);
}

// A measuring match leaves parts of the search out: each part that shapes
// the tree from the start position changes the search when left out.
TEST_F(StrongTest, APartLeftOutChangesTheSearch) {
    table.Clear();
    Think(InitialPosition, 9);
    const std::int64_t allIn = worker->NodeCount;
    for (const SearchPart part :
         {PartAspiration, PartReductions, PartProbCut, PartExtensions, PartOrdering, PartSingular}) {
        table.Clear();
        Think(InitialPosition, 9, 0, nullptr, part);
        EXPECT_TRUE(found);
        EXPECT_NE(worker->NodeCount, allIn) << "part " << part;
    }
}

// An analysis of several lines: each complete iteration hands the host its
// best lines in rank order, each first move its own, scores never rising;
// the best stays the line the search plays and looks back on. A level
// ignores the setting.
TEST_F(StrongTest, AnalysisShowsItsBestLinesInOrder) {
    struct AllLines : EngineHost {
        void BestLineFound(const SearchReport& report) override { reports.push_back(report); }
        std::vector<SearchReport> reports;
    };
    const auto search = [&](const std::string& text, int lines, int level, AllLines& heard) {
        table.Clear();
        SetPosition(worker->Pos, text);
        worker->Pos.HashKey = ComputeHashKey(worker->Pos);
        SearchOptions options;
        options.Kind = SearchKind::Selective;
        options.MaxDepth = 7;
        options.Analysis = true;
        options.Lines = lines;
        options.Level = level;
        worker->SetHost(&heard);
        Move best{};
        EXPECT_TRUE(worker->Think(best, options));
        return best;
    };
    struct Case {
        std::string position;
        int lines;
        int shown;  // lines a depth shows: no more than the root's moves
    };
    const Case cases[] = {
        {InitialPosition, 3, 3},
        {".b...bbbbb.bwbw.w.wbw.ww..w...www", 5, 5},
        {PositionText({"wc3", "bh8"}, 'w'), 5, 2},
    };
    for (const Case& c : cases) {
        AllLines heard;
        const Move best = search(c.position, c.lines, 0, heard);
        ASSERT_EQ(heard.reports.size(), static_cast<std::size_t>(7 * c.shown)) << c.position;
        for (std::size_t at = 0; at < heard.reports.size(); ++at) {
            const SearchReport& r = heard.reports[at];
            const int rank = static_cast<int>(at) % c.shown;
            EXPECT_EQ(r.LineIndex, rank) << c.position;
            EXPECT_EQ(r.Depth, static_cast<int>(at) / c.shown + 1) << c.position;
            ASSERT_GT(r.LineLength, 0) << c.position;
            for (int k = 0; k < rank; ++k) {
                const SearchReport& better = heard.reports[at - static_cast<std::size_t>(rank - k)];
                EXPECT_GE(better.Score, r.Score) << c.position << " depth " << r.Depth;
                EXPECT_FALSE(SameMove(better.Line[0], r.Line[0])) << c.position << " depth " << r.Depth;
            }
        }
        const SearchReport& top = heard.reports[heard.reports.size() - static_cast<std::size_t>(c.shown)];
        EXPECT_TRUE(SameMove(top.Line[0], best)) << c.position;
        EXPECT_EQ(worker->LastReport.LineIndex, 0) << c.position;
        EXPECT_TRUE(SameMove(worker->LastReport.Line[0], best)) << c.position;
        EXPECT_EQ(worker->LastReport.Score, top.Score) << c.position;
    }

    // A level plays from its own candidates whatever the lines asked: the
    // search it always was, node for node.
    AllLines one;
    const Move alone = search(InitialPosition, 1, 5, one);
    const std::int64_t nodes = worker->NodeCount;
    AllLines three;
    const Move ignored = search(InitialPosition, 3, 5, three);
    EXPECT_EQ(worker->NodeCount, nodes);
    EXPECT_TRUE(SameMove(ignored, alone));
    EXPECT_EQ(three.reports.size(), one.reports.size());
    for (const SearchReport& r : three.reports) EXPECT_EQ(r.LineIndex, 0);
}

TEST_F(StrongTest, KeepsItsNodeLimit) {
    Think(InitialPosition, 99, 5000);
    EXPECT_TRUE(found);
    EXPECT_LE(worker->NodeCount, 5000);
}

}  // namespace

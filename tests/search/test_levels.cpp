// The playing levels: their names, their budgets, the legal and forced moves
// they play, the pieces they never leave to be taken, and the luck that a
// seed makes repeatable.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"
#include "notation/io.h"
#include "search/bucket_table.h"
#include "search/level_choice.h"
#include "search/levels.h"
#include "search/think.h"
#include "search_fixture.h"
#include "threads/pool.h"

using namespace korvel;
using korvel::testing::PositionText;

namespace {

// Each search gets empty tables, so that a move depends only on the
// position, the level and the seed.
class LevelTest : public ::testing::Test {
protected:
    void SetUp() override { DrawPieceKeys(11); }

    Move Play(const std::string& text, int level, std::uint64_t seed, SearchKind kind = SearchKind::Selective,
              EvalKind eval = SearchOptions{}.Eval) {
        HashTable classic;
        classic.Init(1);
        BucketTable table;
        table.Init(1);
        auto worker = std::make_unique<Worker>(classic);
        worker->SetSelectiveTable(&table);
        worker->SetHost(&host);
        SetPosition(worker->Pos, text);
        worker->Pos.HashKey = ComputeHashKey(worker->Pos);
        SearchOptions options;
        options.Kind = kind;
        options.Eval = eval;
        options.Level = level;
        options.LevelSeed = seed;
        Move best{};
        found = worker->Think(best, options);
        nodes = worker->NodeCount;
        EXPECT_EQ(PositionToString(worker->Pos), text);
        return best;
    }

    struct LastLine : EngineHost {
        void BestLineFound(const SearchReport& report) override { last = report; }
        SearchReport last{};
    } host;
    bool found = false;
    std::int64_t nodes = 0;
};

struct LegalMoves {
    explicit LegalMoves(const std::string& text) {
        SetPosition(position, text);
        position.HashKey = ComputeHashKey(position);
        GenerateLegal(position, *stack, 0);
        for (int i = 1; i <= stack->MoveListEnd[0]; ++i) moves.push_back(stack->MoveList[i]);
    }
    bool Has(const Move& m) const {
        return std::any_of(moves.begin(), moves.end(),
                           [&](const Move& legal) { return MoveToLongText(legal) == MoveToLongText(m); });
    }
    // What the opponent's forced captures win after m.
    std::int32_t LossAfter(const Move& m) {
        MakeMove(position, m);
        const std::int32_t loss = ForcedCaptureGain(position, *stack, 1);
        UnmakeMove(position, m);
        return loss;
    }
    Position position{};
    std::unique_ptr<MoveStack> stack = std::make_unique<MoveStack>();
    std::vector<Move> moves;
};

TEST(Levels, NamesReadAndWrittenBack) {
    struct Case {
        const char* text;
        int level;
    };
    for (const Case& c : {Case{"full", 0}, Case{"0", 0}, Case{"1", 1}, Case{"7", 7}, Case{"10", 10}, Case{"11", -1},
                          Case{"", -1}, Case{"-1", -1}, Case{"x", -1}, Case{"100", -1}, Case{"Full", -1}})
        EXPECT_EQ(ReadLevel(c.text), c.level) << c.text;
    for (int level = FullStrength; level <= MaxLevel; ++level) EXPECT_EQ(ReadLevel(LevelText(level)), level);
    EXPECT_EQ(LevelText(0), "full");
}

// The ladder climbs: more nodes and less straying at every step.
TEST(Levels, EachLevelSearchesMoreAndStraysLessThanTheOneBelow) {
    for (int level = 2; level <= MaxLevel; ++level) {
        EXPECT_GT(LevelTable[level].Nodes, LevelTable[level - 1].Nodes) << level;
        EXPECT_LT(LevelTable[level].Weakness, LevelTable[level - 1].Weakness) << level;
        EXPECT_LE(LevelTable[level].Candidates, RootCandidates::Most) << level;
    }
    EXPECT_EQ(LevelSettingOf(FullStrength).Nodes, 0);
    EXPECT_EQ(LevelSettingOf(FullStrength).Candidates, 1);
}

TEST_F(LevelTest, EveryLevelPlaysLegalMovesWithinItsBudget) {
    const std::string positions[] = {
        InitialPosition,
        "bbb.....bb.bbb.b..w.wwwww...w.wwb",
        ".b...bbbbb.bwbw.w.wbw.ww..w...www",
        "..b.b.b...W.bb.b..b.ww...w.w....b",
        "W...w.....B................W....b",
    };
    for (int level = 1; level <= MaxLevel; ++level) {
        for (const std::string& text : positions) {
            const Move move = Play(text, level, 3);
            ASSERT_TRUE(found);
            EXPECT_TRUE(LegalMoves(text).Has(move)) << "level " << level << " " << text;
            EXPECT_LE(nodes, LevelTable[level].Nodes) << "level " << level << " " << text;
            // The Output's last row is the move played, as searched.
            EXPECT_EQ(MoveToLongText(host.last.Line[0]), MoveToLongText(move)) << level << " " << text;
        }
    }
}

// A level is a way of the selective search: the classic engine chosen with
// it still keeps the level's budget.
TEST_F(LevelTest, ALevelKeepsItsBudgetWithTheClassicEngineAndManyThreads) {
    Play(InitialPosition, 3, 1, SearchKind::Classic);
    EXPECT_LE(nodes, LevelTable[3].Nodes);

    DrawPieceKeys(11);
    ThreadPool pool;
    SetPosition(pool.Main().Pos, InitialPosition);
    pool.Main().Pos.HashKey = ComputeHashKey(pool.Main().Pos);
    SearchOptions options;
    options.Level = 5;
    options.Threads = 4;
    Move move{};
    ASSERT_TRUE(pool.Think(move, options));
    EXPECT_LE(pool.Nodes(), LevelTable[5].Nodes) << "one thread, no helpers adding to the budget";
}

// The ladder was measured with the trained evaluation: a level asked for
// the network (the default) searches the same tree as with the trained one,
// and full strength does not.
TEST_F(LevelTest, ALevelPlaysWithTheTrainedEvaluation) {
    const std::string position = "bbbbbbbbb.bb..b....w.w..wwwwwwwwb";
    for (const int level : {2, 7, 10}) {
        const std::string network = MoveToLongText(Play(position, level, 5, SearchKind::Selective, EvalKind::Network));
        const std::int64_t networkNodes = nodes;
        EXPECT_EQ(MoveToLongText(Play(position, level, 5, SearchKind::Selective, EvalKind::Trained)), network) << level;
        EXPECT_EQ(nodes, networkNodes) << level;
    }
    SearchOptions full;
    std::int64_t counts[2];
    for (const EvalKind eval : {EvalKind::Network, EvalKind::Trained}) {
        DrawPieceKeys(11);
        auto worker = std::make_unique<Worker>();
        BucketTable table;
        table.Init(1);
        worker->SetSelectiveTable(&table);
        SetPosition(worker->Pos, position);
        worker->Pos.HashKey = ComputeHashKey(worker->Pos);
        full.Eval = eval;
        full.MaxDepth = 8;
        Move best{};
        ASSERT_TRUE(worker->Think(best, full));
        counts[eval == EvalKind::Network ? 0 : 1] = worker->NodeCount;
    }
    EXPECT_NE(counts[0], counts[1]) << "full strength scores with the network";
}

TEST_F(LevelTest, TheSameSeedPlaysTheSameMoveAndOtherSeedsVary) {
    std::set<std::string> moves;
    for (std::uint64_t seed = 0; seed < 24; ++seed) {
        const std::string move = MoveToLongText(Play(InitialPosition, 1, seed));
        EXPECT_EQ(MoveToLongText(Play(InitialPosition, 1, seed)), move) << seed;
        moves.insert(move);
    }
    EXPECT_GE(moves.size(), 3u) << "level 1 chooses among several opening moves";
    // Full strength has no luck in it.
    moves.clear();
    for (std::uint64_t seed = 0; seed < 4; ++seed) moves.insert(MoveToLongText(Play(InitialPosition, 10, seed)));
    EXPECT_EQ(moves.size(), 1u);
}

// A forced capture is the search's best capture at every level, whatever
// the luck: the rules force the capture, and no level plays a worse one.
TEST_F(LevelTest, AForcedCaptureIsPlayedAsSearchedWhateverTheSeed) {
    // White must take: c3xe5 (then lost to f6xd4) or g3xe5.
    const std::string text = PositionText({"wc3", "wg3", "wa1", "bd4", "bf4", "bf6", "bh8"}, 'w');
    const LegalMoves legal(text);
    ASSERT_GE(legal.moves.size(), 2u);
    ASSERT_NE(legal.moves[0].CaptureCount, 0);
    for (int level = 1; level <= MaxLevel; level += 3) {
        std::set<std::string> moves;
        for (std::uint64_t seed = 0; seed < 12; ++seed) {
            const Move move = Play(text, level, seed);
            EXPECT_NE(move.CaptureCount, 0);
            moves.insert(MoveToLongText(move));
        }
        EXPECT_EQ(moves.size(), 1u) << "level " << level;
    }
}

// Positions where some quiet moves leave a man to be taken for nothing and
// others do not; no capture is forced.
TEST_F(LevelTest, NoLevelLeavesAPieceToBeTakenForNothing) {
    const std::string positions[] = {
        // c3-d4 and e3-f4 let e5 take; c3-b4 and e3-d4 do not.
        PositionText({"wc3", "we3", "be5", "bh8"}, 'w'),
        // c3-b4, e3-d4 and e3-f4 hang a man; a1-b2, c3-d4, g3-f4, g3-h4 do not.
        PositionText({"wa1", "wc3", "we3", "wg3", "bc5", "bg5", "bh8"}, 'w'),
        // Black: d6-c5, d6-e5 and f6-g5 hang a man; b6-a5, b6-c5, f6-e5 do not.
        PositionText({"wa1", "wb4", "wf4", "bb6", "bd6", "bf6"}, 'b'),
    };
    for (const std::string& text : positions) {
        LegalMoves legal(text);
        ASSERT_EQ(legal.moves[0].CaptureCount, 0) << text;
        int hanging = 0;
        for (const Move& m : legal.moves) hanging += legal.LossAfter(m) > 0 ? 1 : 0;
        ASSERT_GT(hanging, 0) << text;
        ASSERT_LT(hanging, static_cast<int>(legal.moves.size())) << text;
        for (int level = 1; level <= MaxLevel; ++level)
            for (std::uint64_t seed = 0; seed < 8; ++seed) {
                const Move move = Play(text, level, seed);
                EXPECT_EQ(legal.LossAfter(move), 0)
                    << "level " << level << " seed " << seed << " " << MoveToLongText(move) << " in " << text;
            }
    }
}

// The choice alone, on candidates made up for it: the weakest choice strays
// to a worse safe move for some seeds, and never to the one that hangs.
TEST(LevelChoice, StraysOnlyToMovesThatLoseNothing) {
    DrawPieceKeys(5);
    LegalMoves legal(PositionText({"wc3", "we3", "be5", "bh8"}, 'w'));
    const auto find = [&](const char* text) {
        for (const Move& m : legal.moves)
            if (MoveToLongText(m) == text) return m;
        ADD_FAILURE() << text;
        return Move{};
    };
    const LevelCandidate candidates[] = {
        {find("e3d4"), 40}, {find("c3d4"), 35}, {find("c3b4"), 20}, {find("e3f4"), 10}};
    std::set<int> chosen;
    for (std::uint64_t seed = 0; seed < 64; ++seed)
        chosen.insert(ChooseLevelMove(candidates, 4, 120, seed, legal.position, *legal.stack));
    EXPECT_EQ(chosen, (std::set<int>{0, 2}));
    EXPECT_EQ(PositionToString(legal.position), PositionText({"wc3", "we3", "be5", "bh8"}, 'w'));
    // No weakness: always the best.
    for (std::uint64_t seed = 0; seed < 8; ++seed)
        EXPECT_EQ(ChooseLevelMove(candidates, 4, 0, seed, legal.position, *legal.stack), 0);
}

TEST(LevelChoice, ForcedCaptureGainCountsBothSidesCaptures) {
    DrawPieceKeys(5);
    struct Case {
        std::string position;
        std::int32_t gain;
    };
    const Case cases[] = {
        {PositionText({"wc3", "bh8"}, 'w'), 0},                  // nothing to take
        {PositionText({"wc3", "bd4", "be5", "bh8"}, 'w'), 0},    // no square to land on
        {PositionText({"wc3", "bd4", "bh8"}, 'w'), 100},         // a man for nothing
        {PositionText({"wc3", "bd4", "bf6", "bh8"}, 'w'), 100},  // c3xe5xg7 takes two, h8xf6 one
        {PositionText({"wc3", "bd4", "bf6", "bg7"}, 'w'), 0},    // c3xe5 and f6xd4: a man for a man
        {PositionText({"we3", "bd4", "bf6", "bg7"}, 'w'), 100},  // e3xc5, nothing comes back
        {PositionText({"wg5", "bh8"}, 'b'), 0},                  // h8 cannot reach
    };
    for (const Case& c : cases) {
        LegalMoves legal(c.position);
        EXPECT_EQ(ForcedCaptureGain(legal.position, *legal.stack, 1), c.gain) << c.position;
    }
}

}  // namespace

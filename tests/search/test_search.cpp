// The recursive search: extensions, loss scores, the capture search, the
// table stores, and agreement with a plain minimax of the same tree.
#include <algorithm>
#include <vector>

#include "engine/eval.h"
#include "engine/generator.h"
#include "engine/move.h"
#include "search_fixture.h"

using namespace korvel;
using korvel::testing::PositionText;
using korvel::testing::SearchTest;

namespace {

TEST_F(SearchTest, ForcedNodesEarnExtensionCarry) {
    struct Case {
        const char* name;
        std::string position;
        int carry;
        int storedDepth;
    };
    const Case cases[] = {
        // a1-b2 is the only move: 12 + 20 = 32, a whole ply.
        {"one move", PositionText({"wa1", "bh8"}, 'w'), 12, 3},
        {"one move, small carry", PositionText({"wa1", "bh8"}, 'w'), 11, 2},
        // c1-b2, c1-d2: 30 + 8 = 38.
        {"two moves", PositionText({"wc1", "bh8"}, 'w'), 30, 3},
        {"three moves", PositionText({"wa1", "wc1", "bh8"}, 'w'), 30, 2},
    };
    for (const Case& c : cases) {
        InitHashTable();
        SetPosition(c.position);
        Line line;
        line.Length = 0;
        Search(-WinScore, WinScore, 2, 1, c.carry, line);
        EXPECT_EQ(StoredDepth(), c.storedDepth) << c.name;
    }
}

// Builds with debug checks stop a search whose key is not the board's (the
// table would be probed and filled under the wrong position) and a window
// that is empty.
TEST_F(SearchTest, DebugBuildsStopOnAStaleKeyOrAnEmptyWindow) {
#ifdef NDEBUG
    GTEST_SKIP() << "debug checks are compiled out";
#else
    SetStartPosition();
    Line line;
    line.Length = 0;
    HashKey ^= 1;
    EXPECT_DEATH(Search(-WinScore, WinScore, 3, 1, 0, line), "ComputeHashKey");
    HashKey ^= 1;
    EXPECT_DEATH(Search(5, 5, 3, 1, 0, line), "alpha < beta");
    EXPECT_DEATH(Quiesce(5, 4, 1), "alpha < beta");
#endif
}

// A man's move onto the last row does not cost a ply: its reply is still a
// full node that stores, where a quiet non-promoting reply would be a leaf.
TEST_F(SearchTest, PromotionIsSearchedWithoutLosingAPly) {
    SetPosition(PositionText({"wc7", "wa1", "bh6", "bh4"}, 'w'));
    Line line;
    line.Length = 0;
    Search(-WinScore, WinScore, 1, 1, 0, line);

    GenerateQuiet(10);
    for (int i = 1001; i <= MoveListEnd[10]; ++i) {
        const Move m = MoveList[i];
        const std::uint64_t key = HashKey;
        MakeMove(m);
        EXPECT_EQ(StoredDepth(), m.Promotes ? 1 : -1) << int(m.From) << "-" << int(m.To);
        UnmakeMove(m);
        HashKey = key;
    }
}

TEST_F(SearchTest, NoLegalMoveLosesByPlyAndIsNotStored) {
    // Black man b2 is blocked by white men a1 and c1.
    SetPosition(PositionText({"bb2", "wa1", "wc1"}, 'b'));
    Line line;
    line.Length = 0;
    EXPECT_EQ(Search(-WinScore, WinScore, 2, 3, 0, line), -9997);
    EXPECT_EQ(line.Length, 0);
    EXPECT_EQ(StoredDepth(), -1);
    for (std::int32_t counter : History) ASSERT_EQ(counter, 0);

    // One ply earlier: White must take b2 and Black has nothing left.
    SetPosition(PositionText({"bb2", "wa1", "wc1", "Wh8"}, 'w'));
    line.Length = 0;
    EXPECT_EQ(Search(-WinScore, WinScore, 2, 2, 0, line), 9997);
    EXPECT_EQ(StoredDepth(), -1);  // won results are never stored
}

TEST_F(SearchTest, CaptureSearchScoresAtItsLimits) {
    // White has no pieces at all.
    SetPosition(PositionText({"bb2"}, 'w'));
    EXPECT_EQ(Quiesce(-WinScore, WinScore, 5), -9995);
    EXPECT_EQ(Quiesce(-WinScore, WinScore, 99), -9901);
    // A Search node beyond the last move list falls back to the same.
    Line line;
    line.Length = 0;
    EXPECT_EQ(Search(-WinScore, WinScore, 5, 99, 0, line), -9901);

    // Pieces but no move: the capture search does not call it lost.
    SetPosition(PositionText({"bb2", "wa1", "wc1"}, 'b'));
    EXPECT_EQ(Quiesce(-WinScore, WinScore, 4), Evaluate());
}

// No standing pat: a capture is compulsory, so even a static score far
// above beta does not end the node; only the capture's result counts.
TEST_F(SearchTest, CaptureSearchHasNoStandingPat) {
    SetPosition(PositionText({"wc3", "Wa1", "Wh2", "bd4", "bh8"}, 'w'));
    ASSERT_GT(Evaluate(), 300);
    Move capture{};
    GenerateCaptures(20);
    ASSERT_EQ(MoveListEnd[20], 2001);  // c3 takes d4
    capture = MoveList[2001];
    const std::uint64_t key = HashKey;
    MakeMove(capture);
    const std::int32_t afterCapture = -Evaluate();
    UnmakeMove(capture);
    HashKey = key;
    EXPECT_EQ(Quiesce(-WinScore, -9000, 1), afterCapture);
}

// ---------------------------------------------------------------------------
// A plain full-width minimax of the same tree: same extensions, same capture
// search, same loss scores, no bounds and no ordering.

std::vector<Move> LegalMoves(int ply) {
    GenerateCaptures(ply);
    if (MoveListEnd[ply] == ply * 100) GenerateQuiet(ply);
    return {MoveList + ply * 100 + 1, MoveList + MoveListEnd[ply] + 1};
}

int RefQuiesce(int ply) {
    if (ply >= 99) {
        int e = Evaluate();
        return e < -9900 ? e + ply : e > 9900 ? e - ply : e;
    }
    GenerateCaptures(ply);
    const std::vector<Move> captures(MoveList + ply * 100 + 1, MoveList + MoveListEnd[ply] + 1);
    if (captures.empty()) {
        const int e = Evaluate();
        return e == -WinScore ? e + ply : e == WinScore ? e - ply : e;
    }
    int best = -WinScore;
    for (const Move& m : captures) {
        MakeMove(m);
        best = std::max(best, -RefQuiesce(ply + 1));
        UnmakeMove(m);
    }
    return best;
}

int RefSearch(int depth, int ply, int carry) {
    if (depth <= 0 || ply >= 99) return RefQuiesce(ply);
    const std::vector<Move> moves = LegalMoves(ply);
    if (moves.empty()) return ply - WinScore;
    if (moves.size() == 1) carry += 20;
    if (moves.size() == 2) carry += 8;
    if (carry >= 32) {
        ++depth;
        carry -= 32;
    }
    int best = -WinScore;
    for (const Move& m : moves) {
        MakeMove(m);
        best = std::max(best, -RefSearch(m.Promotes ? depth : depth - 1, ply + 1, carry));
        UnmakeMove(m);
    }
    return best;
}

int RefRoot(int depth) {
    const std::vector<Move> moves = LegalMoves(0);
    const int first = moves.front().CaptureCount;
    const int carry = first == 1 ? 20 : first == 2 ? 8 : 0;
    int best = -WinScore;
    for (const Move& m : moves) {
        MakeMove(m);
        best = std::max(best, -RefSearch(depth - 1, 1, carry));
        UnmakeMove(m);
    }
    return best;
}

class LastLineHost : public EngineHost {
public:
    void BestLineFound(const SearchReport& report) override { last = report; }
    SearchReport last{};
};

// Root moves here are all quiet or all single captures, so the root carry
// does not depend on how the iterations re-sort them.
TEST_F(SearchTest, AgreesWithPlainMinimax) {
    struct Case {
        std::string position;
        int depth;
    };
    const Case cases[] = {
        {InitialPosition, 5},
        {".b..w......b.w............b.w..Bb", 5},
        {"..b.b.b...W.bb.b..b.ww...w.w....b", 5},
        {"....W....b..w.......w..........Bw", 6},
        {".b...bbbbb.bwbw.w.wbw.ww..w...www", 5},
        {"..b..b...b..bwb.w.w.ww.w..www...b", 6},
        {"W...w.....B................W....b", 4},
        {PositionText({"bb2", "wa1", "wc1", "Wh8", "bf6"}, 'w'), 4},
        {PositionText({"wc3", "we3", "bd6", "bf6", "bh6", "wg1"}, 'w'), 6},
        {"bbb.....bb.bbb.b..w.wwwww...w.wwb", 5},
    };
    LastLineHost host;
    InstallEngineHost(&host);
    for (const Case& c : cases) {
        SetPosition(c.position);
        ASSERT_GE(::LegalMoves(0).size(), 2u) << "one legal move reports no line: " << c.position;
        const int expected = RefRoot(c.depth);
        SetPosition(c.position);
        MaxDepth = static_cast<std::uint8_t>(c.depth);
        Move best;
        ASSERT_TRUE(Think(best)) << c.position;
        EXPECT_EQ(host.last.Depth, c.depth) << c.position;
        EXPECT_EQ(host.last.Score, expected) << c.position;
    }
}

}  // namespace

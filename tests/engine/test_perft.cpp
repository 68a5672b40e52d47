#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../test_board.h"
#include "board_helpers.h"
#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"
#include "reference_generator.h"

using namespace korvel;
using namespace korvel::test;

namespace {

// Leaves of the legal-move tree, every level listed in full.
std::uint64_t ListingPerft(int depth, int ply) {
    if (depth == 0) return 1;
    GenerateCaptures(ply);
    if (MoveListEnd[ply] == ply * MaxMovesPerPly) GenerateQuiet(ply);
    std::uint64_t leaves = 0;
    for (int i = ply * MaxMovesPerPly + 1; i <= MoveListEnd[ply]; ++i) {
        MakeMove(MoveList[i]);
        leaves += ListingPerft(depth - 1, ply + 1);
        UnmakeMove(MoveList[i]);
    }
    return leaves;
}

constexpr std::uint64_t InitialPerft[] = {1, 7, 49, 302, 1469, 7482, 37986, 190146};

}  // namespace

TEST(Perft, InitialPositionToDepthSeven) {
    DrawPieceKeys(1);
    SetStartPosition();
    const Snapshot start = TakeSnapshot();
    const std::uint64_t key = HashKey;
    for (int depth = 0; depth <= 7; ++depth) {
        EXPECT_EQ(ListingPerft(depth, 0), InitialPerft[depth]) << "depth " << depth;
        EXPECT_EQ(TakeSnapshot(), start);
    }
    // The engine's own perft, which counts the last level instead of making it.
    for (int depth = 1; depth <= 7; ++depth)
        EXPECT_EQ(korvel::Perft(depth, 0), InitialPerft[depth]) << "depth " << depth;
    EXPECT_EQ(TakeSnapshot(), start);
    HashKey = key;
    EXPECT_EQ(HashKey, ComputeHashKey());
}

// Positions full of what perft must get right: kings sliding and capturing
// from afar, long captures in several orders, men promoting in the middle of
// a capture and going on as kings, both sides to move. Every count was
// confirmed with ReferencePerft (reference_generator.h) when the row was
// written; the reference takes seconds at the deepest depths, so only the
// shallow ones are confirmed again on every run and the rest are pinned.
TEST(Perft, PositionsWithKingsLongCapturesAndPromotionInACapture) {
    struct Case {
        const char* what;
        const char* position;
        std::vector<std::uint64_t> leaves;  // depth 1, 2, ...
    };
    const Case cases[] = {
        {"three kings, long slides", "W...w.....B................W....b", {11, 114, 842, 8414, 62718, 683791}},
        {"seventeen captures of up to seven pieces",
         "..b...b.bbW....BBBw.w.w.Wbb....Ww",
         {17, 54, 402, 1242, 8236, 30001, 208802}},
        {"promotions in captures, kings on both sides",
         ".WBb....w..w..WWbww.b...wwWww.B.w",
         {23, 128, 1815, 6496, 60431, 336076}},
        {"kings among men", "b..bB.W..w.b...Wbw..b.W.ww.B....w", {14, 56, 557, 1905, 15087, 69697}},
        {"Black to move", "Wb.B.Bb.b..w.b.w..bwwBbw..bw.w.wb", {23, 116, 1373, 5450, 49432, 190801}},
    };
    constexpr int ReferenceDepths = 4;
    DrawPieceKeys(1);
    for (const Case& c : cases) {
        SetPosition(c.position);
        const Snapshot start = TakeSnapshot();
        for (std::size_t depth = 1; depth <= c.leaves.size(); ++depth) {
            EXPECT_EQ(korvel::Perft(static_cast<int>(depth), 0), c.leaves[depth - 1]) << c.what << ", depth " << depth;
            if (depth <= ReferenceDepths) {
                EXPECT_EQ(ReferencePerft(c.position, static_cast<int>(depth)), c.leaves[depth - 1])
                    << c.what << ", depth " << depth;
            }
        }
        EXPECT_EQ(TakeSnapshot(), start) << c.what;
    }
}

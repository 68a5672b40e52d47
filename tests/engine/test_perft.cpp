#include <gtest/gtest.h>

#include <cstdint>

#include "board_helpers.h"
#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"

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
    RandSeed(1);
    DrawPieceKeys();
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

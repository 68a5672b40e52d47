#include "engine/keys.h"

namespace korvel {

std::uint64_t PieceKeys[4][35];
std::uint64_t SideKey;

std::uint64_t Random64() {
    const std::uint64_t r1 = Random(65536);
    const std::uint64_t r2 = Random(65536);
    const std::uint64_t r3 = Random(65536);
    const std::uint64_t r4 = Random(65536);
    return ((r1 * 65536 + r2) << 32) | (r3 * 65536 + r4);
}

void DrawPieceKeys() {
    for (auto& row : PieceKeys)
        for (auto& key : row) key = Random64();
    SideKey = Random64();
}

void InitPieceKeys() {
    Randomize();
    DrawPieceKeys();
}

std::uint64_t ComputeHashKey() {
    std::uint64_t key = 0;
    for (int x = 5; x <= 39; ++x)
        if (Board[x] & 7) key ^= PieceKey(Board[x], x);
    if (SideToMove == 1) key ^= SideKey;
    return key;
}

}  // namespace korvel

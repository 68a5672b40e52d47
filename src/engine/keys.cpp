#include "engine/keys.h"

#include "engine/random.h"

namespace korvel {

std::uint64_t PieceKeys[8][64];
std::uint64_t SideKey;

namespace {

// Four 16-bit draws per key: the keys of a seed stay what they have always
// been, which keeps bench's signature.
std::uint64_t Random64(RandomSource& random) {
    const std::uint64_t r1 = random.Below(65536);
    const std::uint64_t r2 = random.Below(65536);
    const std::uint64_t r3 = random.Below(65536);
    const std::uint64_t r4 = random.Below(65536);
    return ((r1 * 65536 + r2) << 32) | (r3 * 65536 + r4);
}

}  // namespace

void DrawPieceKeys(std::uint64_t seed) {
    RandomSource random(seed);
    // Cells 5..39 in order, the border between rows included: the keys of
    // a seed stay what they have always been.
    for (std::uint8_t piece : KeyedPieces)
        for (int cell = 5; cell <= 39; ++cell) PieceKeys[piece][cell] = Random64(random);
    SideKey = Random64(random);
}

void InitPieceKeys() { DrawPieceKeys(RandomSource::ClockSeed()); }

std::uint64_t ComputeHashKey(const Position& position) {
    std::uint64_t key = 0;
    for (int x = 5; x <= 39; ++x)
        if (position.Board[x] & 7) key ^= PieceKey(position.Board[x], x);
    if (position.SideToMove == 1) key ^= SideKey;
    return key;
}

}  // namespace korvel

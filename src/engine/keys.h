// Position keys (Zobrist): one random 64-bit number per piece on a cell and
// one for Black to move, XORed together.
//
// Keys are drawn anew on every run, so a key means nothing outside the run
// that made it and is never written to a file.
#pragma once

#include <cstdint>

#include "engine/vars.h"

namespace korvel {

// Row of the key table for a piece code: white man, black man, white king,
// black king. Codes that are not pieces map to row 0 and are never looked up.
constexpr std::uint8_t PieceKeyRow[8] = {0, 0, 1, 0, 0, 2, 3, 0};

// Column c stands for cell 5 + c; the border cells' columns are never read.
extern std::uint64_t PieceKeys[4][35];
extern std::uint64_t SideKey;

inline std::uint64_t PieceKey(std::uint8_t piece, int cell) {
    return PieceKeys[PieceKeyRow[piece & 7]][cell - 5];
}

// Seeds the random source from the clock and draws all keys.
void InitPieceKeys();
// Draws all keys from the random source as it stands (a fixed seed gives
// fixed keys).
void DrawPieceKeys();
std::uint64_t Random64();
// The key of the current position, from scratch.
std::uint64_t ComputeHashKey();

// The key of the position after m, without making it.
inline std::uint64_t ChildKey(const tmove& m) {
    const std::uint8_t piece = Board[m.From];
    std::uint64_t key = HashKey ^ SideKey ^ PieceKey(piece, m.From) ^
                        PieceKey(m.Promotes ? piece | KingBit : piece, m.To);
    for (int i = 0; i < m.CaptureCount; ++i) key ^= PieceKey(Board[m.Captured[i]], m.Captured[i]);
    return key;
}

}  // namespace korvel

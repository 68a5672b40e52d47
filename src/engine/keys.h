// Position keys (Zobrist): one random 64-bit number per piece on a cell and
// one for Black to move, XORed together.
//
// Keys are drawn anew on every run, so a key means nothing outside the run
// that made it and is never written to a file. They are drawn once, before
// any search starts, and are constant from then on: every thread reads them
// and none writes them.
#pragma once

#include <cstdint>

#include "engine/position.h"

namespace korvel {

// The pieces with keys, in the order their keys are drawn.
constexpr std::uint8_t KeyedPieces[4] = {WhiteMan, BlackMan, WhiteKing, BlackKing};

// Indexed by piece code and cell, so that a key is one load: rows of other
// codes and the border cells' columns hold 0 and are never read.
extern std::uint64_t PieceKeys[8][64];
extern std::uint64_t SideKey;

inline std::uint64_t PieceKey(std::uint8_t piece, int cell) { return PieceKeys[piece & 7][cell]; }

// Draws all keys from a clock seed. Call before any search starts.
void InitPieceKeys();
// Draws all keys from a source seeded with seed: a fixed seed gives fixed
// keys (tests, bench). Call before any search starts.
void DrawPieceKeys(std::uint64_t seed);
// The key of a position, from scratch.
std::uint64_t ComputeHashKey(const Position& position);

// The key of the position after m, without making it.
inline std::uint64_t ChildKey(const Position& position, const Move& m) {
    const std::uint8_t* Board = position.Board;
    const std::uint8_t piece = Board[m.From];
    std::uint64_t key =
        position.HashKey ^ SideKey ^ PieceKey(piece, m.From) ^ PieceKey(m.Promotes ? piece | KingBit : piece, m.To);
    for (int i = 0; i < m.CaptureCount; ++i) key ^= PieceKey(Board[m.Captured[i]], m.Captured[i]);
    return key;
}

}  // namespace korvel

// The engine's vocabulary: piece codes, board sizes, the move record and the
// per-ply move lists. Nothing here is process-wide state: a position is a
// Position (engine/position.h), the move lists a MoveStack, and each search
// owns its own (search/think.h), so that any number of them can run at once.
#pragma once

#include <cstdint>

namespace korvel {

// Piece codes and their bits. A colour test looks at the colour bits; an
// occupancy test looks at the whole byte, so a border cell counts as taken.
constexpr std::uint8_t Empty = 0;
constexpr std::uint8_t WhiteMan = 1;
constexpr std::uint8_t BlackMan = 2;
constexpr std::uint8_t WhiteKing = 5;
constexpr std::uint8_t BlackKing = 6;
constexpr std::uint8_t OffBoard = 128;

constexpr std::uint8_t WhiteBit = 1;
constexpr std::uint8_t BlackBit = 2;
constexpr std::uint8_t KingBit = 4;

constexpr int BoardCells = 45;
// Three bytes of padding after the last cell let the board be read in
// 16-byte blocks; they stay 0 and are never a cell.
constexpr int BoardStorage = 48;
constexpr int MaxMovesPerPly = 100;
constexpr int MaxCaptured = 12;
constexpr int MoveListPlies = 99;  // plies 0..98 own a slice of MoveList
constexpr int MaxSearchPly = 99;   // the capture search evaluates from here on

// One move of either side, quiet or capturing. Captured entries at and beyond
// CaptureCount are stale and never read.
struct Move {
    std::uint8_t From;
    std::uint8_t To;
    std::uint8_t Promotes;
    std::uint8_t Captured[MaxCaptured];
    std::uint8_t CapturedPieces[MaxCaptured];
    std::uint8_t CaptureCount;
};
static_assert(sizeof(Move) == 28, "a move is a flat 28-byte record");

// The legal moves of every ply of a search (or of a caller listing moves):
// ply p owns MoveList records p*100+1 .. p*100+100; record 0 is never used.
// Fixed size, so that generating moves never allocates; about 320 KB, so it
// lives in an object on the heap (a search Worker owns one), not on a stack.
struct MoveStack {
    Move MoveList[MoveListPlies * MaxMovesPerPly + 1];
    std::int32_t MoveListEnd[MoveListPlies + 1];
    // One spare slot past the last ply's slice for the sort's end marker.
    std::int32_t MoveScore[MoveListPlies * MaxMovesPerPly + 2];
};

}  // namespace korvel

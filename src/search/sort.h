// The legal moves of a ply in the order the search tries them: sort keys and
// the stable sort of a ply's move list, best first.
#pragma once

#include <cstdint>

#include "engine/position.h"

namespace korvel {

// The ordered legal moves of a ply for a caller outside a search: captures,
// more pieces taken first, else quiet moves in generation order (the order a
// search gives them when it knows nothing about the position yet). A search
// orders with what it has learned (Worker::GenerateMoves).
void GenerateMoves(Position& position, MoveStack& moves, int ply);

// Captures: more pieces taken first, otherwise generation order.
void ScoreCaptures(MoveStack& moves, int ply);
// The key SortMoves writes after the last move: the sort stops at it, so
// every move's key must lie above it, or the sort runs past the ply's moves.
constexpr std::int32_t SortEndMarker = -32768;
constexpr std::int32_t LowestSortKey = SortEndMarker + 1;

// Stable insertion sort of MoveList/MoveScore slots first..last (inclusive),
// non-increasing keys, each above SortEndMarker; writes the end marker into
// slot last + 1.
void SortMoves(MoveStack& moves, int first, int last);

}  // namespace korvel

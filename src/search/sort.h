// The legal moves of a ply in the order the search tries them: sort keys and
// the stable sort of a ply's move list, best first.
#pragma once

#include <cstdint>

#include "engine/position.h"

namespace korvel {

// The ordered legal moves of a ply for a caller outside a search: captures,
// more pieces taken first, else quiet moves in generation order (the order a
// search gives them when it knows nothing about the position yet). A search
// orders with what it has learned (ClassicSearch::GenerateMoves).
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

// The first move of that order alone: brings the best of slots i..last (the
// first of equals) to slot i, the moves passed over keeping their order, so
// that sorting i + 1..last afterwards gives the order SortMoves gives.
inline void BringBestForward(MoveStack& moves, int i, int last) {
    std::int32_t* const scores = moves.MoveScore;
    int best = i;
    for (int j = i + 1; j <= last; ++j)
        if (scores[j] > scores[best]) best = j;
    if (best == i) return;
    Move* const list = moves.MoveList;
    const Move lifted = list[best];
    const std::int32_t key = scores[best];
    for (int j = best; j > i; --j) {
        list[j] = list[j - 1];
        scores[j] = scores[j - 1];
    }
    list[i] = lifted;
    scores[i] = key;
}

}  // namespace korvel

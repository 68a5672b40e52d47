// Shared by the book maker and the book's tests: how sound a position is,
// judged by a fixed-depth search from a clean start, so that the maker and the
// tests see the same numbers.
#pragma once

#include <cstdint>

#include "engine/position.h"

namespace korvel::bookcheck {

// Depth of the soundness search and the largest score, for either side, that
// a book line may leave behind.
constexpr int CheckDepth = 6;
constexpr std::int32_t ScoreLimit = 60;

// Fixed keys and a small table of the check's own: every run searches
// alike. Call once.
void PrepareEngine();

// Score of the position on the board for the side to move, searched to depth
// with an empty table. A position with a single legal move is scored after
// that move; one with none is lost.
std::int32_t ScorePosition(Position& board, int depth);

// True when the side to move has a capture.
bool CaptureIsDue(Position& board);

}  // namespace korvel::bookcheck

// Making and taking back moves.
//
// MakeMove keeps the key up to date incrementally; UnmakeMove restores the
// board from the move record alone and leaves the key alone: callers that
// need the key afterwards save it before MakeMove and put it back.
#pragma once

#include "engine/position.h"

namespace korvel {

// Plays a move generated for the position.
void MakeMove(Position& position, const tmove& m);
// Takes back the move made last.
void UnmakeMove(Position& position, const tmove& m);

// Whether two moves of one position are the same: the same squares, the same
// pieces taken in the same order and the same crowning.
bool SameMove(const tmove& a, const tmove& b);

}  // namespace korvel

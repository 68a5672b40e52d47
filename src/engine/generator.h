// Legal move generation for Russian draughts.
//
// Captures and quiet moves are generated separately into a ply's slice of a
// MoveStack; a position's legal moves are its captures when it has any, else
// its quiet moves. The order of generation is part of the engine's behaviour
// (the capture search takes captures in this order), so it is fixed. The
// legal moves ordered for the search are the search's (search/sort.h).
// Nothing here allocates and nothing is shared: a call touches only the
// position and the move lists it is given, and restores the board before it
// returns, so different positions may be worked on by different threads.
#pragma once

#include <cstdint>

#include "engine/position.h"

namespace korvel {

// All captures of the side to move; MoveListEnd[ply] = ply*100 when none.
void GenerateCaptures(Position& position, MoveStack& moves, int ply);
// All non-capturing moves of the side to move.
void GenerateQuiet(Position& position, MoveStack& moves, int ply);
// The same two with the position's masks (ReadMasks) already read, for a
// caller that reads them for more than the moves (the trained evaluation).
void GenerateCaptures(Position& position, MoveStack& moves, int ply, const BoardMasks& masks);
void GenerateQuiet(Position& position, MoveStack& moves, int ply, const BoardMasks& masks);
// Captures, else quiet moves, in generation order.
void GenerateLegal(Position& position, MoveStack& moves, int ply);

// Leaves of the legal-move tree to depth, the last level counted rather than
// made. Uses the move lists from ply upward.
std::uint64_t Perft(Position& position, MoveStack& moves, int depth, int ply);

// The number of legal moves, without writing any move list: the same count
// that GenerateCaptures/GenerateQuiet would leave in the ply's slice.
int CountLegalMoves(Position& position);

}  // namespace korvel

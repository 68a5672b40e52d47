// Written PDN moves and the legal moves they stand for, both ways. A capture
// may be written with its first and last square or with the squares it lands
// on between, so telling two captures between the same squares apart takes
// the board before the move: both directions are given the position the
// legal moves belong to, and only read it.
//
// Used by the PDN reader and writer only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pieces_and_moves.h"
#include "engine/position.h"

namespace korvel {

// One square at text[i]: algebraic (c3, C3) or numbered (1..32). Moves i past
// it; -1 when there is no square there.
int ReadSquare(std::string_view text, std::size_t& i);

// The squares of a written move; false when the token is not one.
bool ReadMoveSquares(std::string_view token, std::vector<int>& cells);

enum class MatchOutcome { Found, NoMove, Ambiguous };

// Finds the legal move of position that the written squares (start,
// landings, end) stand for. A text that names every landing a route in full names (none for a
// single jump or a king's straight run) stands for that capture; only when no
// move is named in full do the moves it fits in part count, and those must
// all lead to one position.
MatchOutcome MatchWrittenMove(const Position& position, const std::vector<Move>& legal, const std::vector<int>& written,
                              Move& found);

// The PDN text of a legal move among the position's legal moves: the short
// text when it reads back as this move, else the route in full.
std::string MoveTextAmong(const Position& position, const Move& m, const std::vector<Move>& legal);

}  // namespace korvel

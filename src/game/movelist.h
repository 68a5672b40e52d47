// The lines of the move list beside the board.
#pragma once

#include <cstdint>
#include <string>

#include "engine/vars.h"

namespace korvel {

// The move-list line of a ply: "n. move" for odd plies, seven blanks and the
// move for even ones.
std::string MoveListLine(std::int32_t ply, const tmove& m);

}  // namespace korvel

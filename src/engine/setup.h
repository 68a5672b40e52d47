// Whether a position set up by hand, or pasted in, can start a game.
//
// Beyond what every position from outside must pass (CheckPosition), a game
// needs a side to move that can move: a position where it cannot is a game
// already over, and nothing could be played or shown from it. A position
// with more legal moves than a ply's list holds is refused too, since the
// engine could not play on from it.
#pragma once

#include <string_view>

#include "engine/position.h"

namespace korvel {

// The first fault of the text as a start position, or Ok.
PositionCheck CheckSetUpPosition(std::string_view text);

}  // namespace korvel

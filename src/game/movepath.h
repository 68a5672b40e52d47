// The squares a move passes through, for a view that shows the move being
// made: its start, the square it lands on after each capture, and its end.
#pragma once

#include <array>
#include <cstdint>

#include "engine/pieces_and_moves.h"

namespace korvel {

struct MovePath {
    // Cells[0] is the start, Cells[Count - 1] the end; between them the
    // landing after capture k is Cells[k + 1].
    std::array<std::uint8_t, MaxCaptured + 2> Cells{};
    int Count = 0;
};

// A king may land anywhere beyond a piece it takes; where the move does not
// say, the landing shown is the nearest square from which the next piece
// taken lies on a diagonal.
MovePath PathOf(const Move& m);

}  // namespace korvel

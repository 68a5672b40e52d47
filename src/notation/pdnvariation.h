// The moves of a PDN variation's text, read from the position before the
// move it replaces: what the analysis's better lines and a game's
// variations are stepped through as.
#pragma once

#include <string_view>
#include <vector>

#include "engine/pieces_and_moves.h"
#include "notation/gamecheck.h"

namespace korvel {

struct VariationRead {
    std::vector<Move> Moves;  // as far as they are legal
    // Every move of the text was read; false when one stopped it (not a
    // move, or not legal where it stands).
    bool Whole = true;
};

// Move numbers, suffixes and NAGs are passed over, nested variations and
// comments too. The board starts at the variation's position and is put
// back.
VariationRead ReadVariation(ReplayBoard& board, std::string_view text);

}  // namespace korvel

// The moves of a PDN variation's text, read from the position before the
// move it replaces: what the analysis's better lines and a game's
// variations are stepped through as.
#pragma once

#include <cstddef>
#include <string>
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

// The PDN text of a line of legal moves from the board's position:
// "12. a3-b4 f6-g5 13. c3-d4", ply counted from the game's first move (0:
// White's first move). Stops at a move that is not legal, or after
// mostPlies. The board is put back.
std::string PdnLineText(ReplayBoard& board, const std::vector<Move>& line, int ply,
                        std::size_t mostPlies = static_cast<std::size_t>(-1));

}  // namespace korvel

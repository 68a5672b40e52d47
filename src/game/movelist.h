// Moves as the windows write them, the way Russian players do: "c3-d4" for a
// quiet move and "c3:e5:g7" for a capture, naming the square the capturing
// piece lands on after each piece it takes (not the pieces taken). The move
// list, the Output window, the game analysis and the window's messages all
// use these; game files, PDN and the command-line tools keep their own texts
// (notation/io.h, notation/pdnmove.h), which other programs read.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/pieces_and_moves.h"

namespace korvel {

// A legal move of its position as it is shown. A king may land anywhere
// beyond a piece it takes; a move record does not say where it landed on
// the way, so the text names the landing of game/movepath.h.
std::string ScreenMoveText(const Move& m);

// A line of play, its moves one blank apart.
std::string ScreenLineText(std::span<const Move> line);

// The move-list line of a ply: "n. move" for odd plies, seven blanks and the
// move for even ones.
std::string MoveListLine(std::int32_t ply, const Move& m);

}  // namespace korvel

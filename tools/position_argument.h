// The position a korvel-engine command is given: the 33-character position
// string of this program, or a FEN, which every other draughts program
// writes.
#pragma once

#include <string>
#include <string_view>

namespace korvel {

// The position string of text: read as a FEN (fen.h) when it holds a colon,
// which no position string does, else taken as a position string. Empty,
// with the reason in problem, when text is neither or its position cannot be
// played (CheckPositionText).
std::string PositionOfArgument(std::string_view text, std::string& problem);

}  // namespace korvel

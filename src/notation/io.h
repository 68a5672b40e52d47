// Move texts and token splitting.
//
// Short form (c3d4, c3:e5) for the move list; long form (c3:d4:e5), which
// names every captured square, for game files and best lines, and to tell two
// captures between the same squares apart.
#pragma once

#include <string>
#include <string_view>

#include "engine/pieces_and_moves.h"

namespace korvel {

std::string MoveToShortText(Move m);
std::string MoveToLongText(Move m);
// Cuts the first token off text at the first separator (dropped); with no
// separator the whole text is the token and text becomes empty.
std::string SplitToken(std::string& text, char separator);
// The same on a view, which only moves forward: a whole line is split in
// time linear in its length.
std::string_view NextToken(std::string_view& text, char separator);

}  // namespace korvel

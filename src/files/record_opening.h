// The name of a recorded game's opening as the board shows it, for the
// window to show beside the game: one call, the words in its language.
#pragma once

#include <string>

#include "files/record.h"

namespace korvel {

// The opening of the record's first Ply() plies (as far as the player has
// stepped), named in Russian or English (notation/openings.h); empty when
// they reach no named opening.
std::string ShownOpeningName(const GameRecord& record, bool russian);

}  // namespace korvel

// The name of the recorded game's opening as the board shows it, for the
// window to show beside the game: one call, the words in its language.
#pragma once

#include <string>

namespace korvel {

// The opening of the record's first GamePly plies (as far as the player has
// stepped), named in Russian or English (notation/openings.h); empty when
// they reach no named opening.
std::string ShownOpeningName(bool russian);

}  // namespace korvel

#include "files/record_opening.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "files/record.h"
#include "notation/openings.h"

namespace korvel {

std::string ShownOpeningName(bool russian) {
    const std::int32_t shown = std::clamp<std::int32_t>(GamePly, 0, std::min<std::int32_t>(GameLength, Game.size()));
    std::vector<Move> moves;
    moves.reserve(static_cast<std::size_t>(shown));
    for (std::int32_t k = 0; k < shown; ++k) moves.push_back(Game[static_cast<std::size_t>(k)].NextMove);
    const std::optional<OpeningName> opening = GameOpening(StartPosition, moves);
    return opening ? OpeningNameIn(*opening, russian) : std::string();
}

}  // namespace korvel

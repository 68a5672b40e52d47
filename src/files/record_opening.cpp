#include "files/record_opening.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "notation/openings.h"

namespace korvel {

std::string ShownOpeningName(const GameRecord& record, bool russian) {
    const std::int32_t shown = std::clamp<std::int32_t>(record.Ply(), 0, record.Length());
    std::vector<Move> moves;
    moves.reserve(static_cast<std::size_t>(shown));
    for (std::int32_t k = 0; k < shown; ++k) moves.push_back(record[k].NextMove);
    const std::optional<OpeningName> opening = GameOpening(record.StartPosition(), moves);
    return opening ? OpeningNameIn(*opening, russian) : std::string();
}

}  // namespace korvel

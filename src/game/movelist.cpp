#include "game/movelist.h"

#include "text/io.h"

namespace korvel {

std::string MoveListLine(std::int32_t ply, const tmove& m) {
    if (ply % 2 == 1) return std::to_string(ply / 2 + 1) + ". " + MoveToShortText(m);
    return "       " + MoveToShortText(m);
}

}  // namespace korvel

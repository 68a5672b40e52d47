#include "game/movelist.h"

#include "engine/position.h"
#include "game/movepath.h"

namespace korvel {

namespace {

// A record that is not a generated move must still print, never read past
// the name table.
const char* NameOf(std::uint8_t cell) { return cell < BoardCells ? SquareNames[cell] : ""; }

}  // namespace

std::string ScreenMoveText(const Move& m) {
    if (m.CaptureCount == 0) return std::string(NameOf(m.From)) + '-' + NameOf(m.To);
    const MovePath path = PathOf(m);
    std::string text = NameOf(path.Cells[0]);
    for (int k = 1; k < path.Count; ++k) {
        text += ':';
        text += NameOf(path.Cells[static_cast<std::size_t>(k)]);
    }
    return text;
}

std::string ScreenLineText(std::span<const Move> line) {
    std::string text;
    for (const Move& m : line) {
        if (!text.empty()) text += ' ';
        text += ScreenMoveText(m);
    }
    return text;
}

std::string MoveListLine(std::int32_t ply, const Move& m) {
    if (ply % 2 == 1) return std::to_string(ply / 2 + 1) + ". " + ScreenMoveText(m);
    return "       " + ScreenMoveText(m);
}

}  // namespace korvel

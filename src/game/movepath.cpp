#include "game/movepath.h"

#include "engine/position.h"

namespace korvel {

namespace {

constexpr int Directions[4] = {-5, -4, 4, 5};

bool Playable(int cell) { return cell >= 0 && cell < BoardCells && SquareNumbers[cell] != 0; }

// The direction that leads from one cell to another along a diagonal, 0
// when none does.
int DirectionTo(int from, int to) {
    for (int d : Directions)
        for (int cell = from + d; Playable(cell); cell += d)
            if (cell == to) return d;
    return 0;
}

}  // namespace

MovePath PathOf(const Move& m) {
    MovePath path;
    path.Cells[static_cast<std::size_t>(path.Count++)] = m.From;
    int at = m.From;
    for (int k = 0; k < m.CaptureCount && k < MaxCaptured; ++k) {
        const bool last = k + 1 == m.CaptureCount;
        if (last) break;
        const int taken = m.Captured[k];
        const int d = DirectionTo(at, taken);
        int landing = d == 0 ? taken : taken + d;
        // The first square beyond the piece from which the next one is in
        // reach along another diagonal (or straight on).
        for (int cell = taken + d; d != 0 && Playable(cell); cell += d) {
            const int next = DirectionTo(cell, m.Captured[k + 1]);
            if (next != 0 && next != -d) {
                landing = cell;
                break;
            }
        }
        path.Cells[static_cast<std::size_t>(path.Count++)] = static_cast<std::uint8_t>(landing);
        at = landing;
    }
    path.Cells[static_cast<std::size_t>(path.Count++)] = m.To;
    return path;
}

}  // namespace korvel

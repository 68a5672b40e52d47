#include "search/history.h"

#include <cstring>

namespace korvel {

void SearchHistory::ClearHistory() {
    std::memset(Killers, 0, sizeof Killers);
    std::memset(History, 0, sizeof History);
}

void SearchHistory::UpdateHistory(const Position& position, const Move& m, std::uint8_t depth, std::uint8_t ply) {
    if (m.CaptureCount != 0) return;
    KillerPair* killers = Killers[ply];
    // A move sharing a square with killer 1 would mostly duplicate it.
    if (killers[0].From != m.From && killers[0].To != m.To) {
        killers[1] = killers[0];
        killers[0] = {m.From, m.To};
    }
    std::int32_t& counter = History[HistoryIndex(position, m)];
    counter += static_cast<std::int32_t>(depth) * depth;
    if (counter >= HistoryLimit)
        for (std::int32_t& x : History) x = (x + 1) / 2;
}

}  // namespace korvel

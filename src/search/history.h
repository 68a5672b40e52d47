// Killer moves and the history table: what the classic search learns about
// which quiet moves cut off or were best. Each ClassicSearch has its own; they
// live for one search (it clears them as it starts). The selective search
// keeps killers of the same kind in its own state (search/selective_state.h).
#pragma once

#include <cstdint>

#include "engine/position.h"

namespace korvel {

constexpr std::int32_t HistoryLimit = 16384;
constexpr int HistorySize = 35 * 35 * 6;

struct KillerPair {
    std::uint8_t From;
    std::uint8_t To;
};

// (to, from, moving piece) with the piece read from the board.
inline int HistoryIndex(const Position& position, const Move& m) {
    return (m.To - 5) * 210 + (m.From - 5) * 6 + (position.Board[m.From] - 1);
}

struct SearchHistory {
    // Killers[ply][0] is the newer killer; ply 0 (the root) never gets any.
    KillerPair Killers[MaxSearchPly + 1][2];
    std::int32_t History[HistorySize];

    void ClearHistory();
    std::int32_t HistoryScore(const Position& position, const Move& m) const {
        return History[HistoryIndex(position, m)];
    }
    void UpdateHistory(const Position& position, const Move& m, std::uint8_t depth, std::uint8_t ply);
};

}  // namespace korvel

// The scores a learned evaluation does not weigh: set by rule for every
// evaluation that learns from games (the trained one and the network).
#pragma once

#include <cstdint>
#include <cstdlib>

#include "engine/eval.h"
#include "engine/position.h"

namespace korvel {

// A side without pieces has lost; kings alone, at most one apart, are a
// draw. False when the learned weights decide.
inline bool ScoreByRule(const Position& position, const BoardMasks& masks, std::int32_t& score) {
    const int side = position.SideToMove;
    if (position.BlackCount == 0) {
        score = side == 0 ? WinScore : -WinScore;
        return true;
    }
    if (position.WhiteCount == 0) {
        score = side == 0 ? -WinScore : WinScore;
        return true;
    }
    if (((masks.white | masks.black) & ~masks.kings) == 0 &&
        std::abs(__builtin_popcountll(masks.white & masks.kings) - __builtin_popcountll(masks.black & masks.kings)) <=
            1) {
        score = 0;
        return true;
    }
    return false;
}

}  // namespace korvel

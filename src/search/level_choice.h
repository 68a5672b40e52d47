// How a level chooses its move among the best few its search scored, in the
// way of a chess program's skill levels: each candidate's score gets a push
// that grows with the level's weakness and the candidate's distance from the
// best, plus a random share, and the highest total is played. The random
// share comes from a seed and the position alone, so that the same seed
// plays the same game.
//
// What a weak level never does: leave a piece to be taken for nothing. A
// candidate after which the opponent's forced captures win more material than
// they win after the best move is passed over, and so is one the search saw
// losing by force when the best does not. The best move is always allowed.
#pragma once

#include <cstdint>

#include "engine/position.h"

namespace korvel {

struct LevelCandidate {
    Move Choice;
    std::int32_t Score;  // exact, for the side to move at the root
};

// The index of the candidate to play (candidates best first, count >= 1),
// for root, the position they are moves of, with no capture among them.
// Uses moves' lists from ply 1 up; root is as it was afterwards.
int ChooseLevelMove(const LevelCandidate* candidates, int count, int weakness, std::uint64_t seed, Position& root,
                    MoveStack& moves);

// The material the side to move wins with the captures it is forced to make
// and the opponent's forced replies, until a side to move has none (100 a
// man, 300 a king, a crowning 200); 0 without a capture. Uses moves' lists
// from ply up.
std::int32_t ForcedCaptureGain(Position& position, MoveStack& moves, int ply);

}  // namespace korvel

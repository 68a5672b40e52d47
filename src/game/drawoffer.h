// The computer's answer to a draw offer.
//
// It accepts when a short search of the position on the board scores it, for
// the computer, at DrawOfferMargin or less: about a fifth of a man, so it
// takes a draw in a level position and declines one it expects to win. The
// search goes to DrawOfferDepth plies but stops after about DrawOfferMs, and
// calls the host's polling hook as any search does. It searches with the
// game's Worker (the same one the game's moves come from) on a copy of the
// position shown, and leaves the board and ply 0's legal moves as they were
// (ordered anew).
#pragma once

#include <cstdint>

#include "search/think.h"

namespace korvel {

constexpr std::int32_t DrawOfferMargin = 20;
constexpr std::uint8_t DrawOfferDepth = 10;
constexpr std::int32_t DrawOfferMs = 1000;

// The score of the position on the board for side, by that short search. A
// side to move with one legal move is searched after that move (the search
// has nothing to weigh there); a side without a move has lost.
std::int32_t ShortSearchScore(Worker& worker, std::uint8_t side);

// Whether the computer, playing computerSide, takes a draw here.
bool ComputerAcceptsDraw(Worker& worker, std::uint8_t computerSide);

}  // namespace korvel

// The computer's answer to a draw offer.
//
// It accepts when a short search of the position on the board scores it, for
// the computer, at DrawOfferMargin or less: about a fifth of a man, so it
// takes a draw in a level position and declines one it expects to win. The
// search goes to DrawOfferDepth plies but stops after about DrawOfferMs, and
// pumps the host's messages as any search does; Thinking is set meanwhile.
// It uses the engine's one board and move lists and leaves the position and
// ply 0's legal moves as they were (ordered anew).
#pragma once

#include <cstdint>

namespace korvel {

constexpr std::int32_t DrawOfferMargin = 20;
constexpr std::uint8_t DrawOfferDepth = 10;
constexpr std::int32_t DrawOfferMs = 1000;

// The score of the position on the board for side, by that short search. A
// side to move with one legal move is searched after that move (the search
// has nothing to weigh there); a side without a move has lost.
std::int32_t ShortSearchScore(std::uint8_t side);

// Whether the computer, playing computerSide, takes a draw here.
bool ComputerAcceptsDraw(std::uint8_t computerSide);

}  // namespace korvel

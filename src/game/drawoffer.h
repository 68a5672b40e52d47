// The computer's answer to a draw offer.
//
// It accepts when a short search of the position on the board scores it, for
// the computer, at DrawOfferMargin or less: about a fifth of a man, so it
// takes a draw in a level position and declines one it expects to win. The
// search goes to DrawOfferDepth plies but stops after about DrawOfferMs. A
// side to move with one legal move (or several routes to one position) is
// searched after that move (the search has nothing to weigh there), and so
// on for forced moves in a row; a side without a move has lost.
//
// The offer is weighed in two steps so that the search may run anywhere:
// DrawOfferRootFor finds what to search, on a copy of the position, and
// AcceptsDraw judges the search's last score.
#pragma once

#include <cstdint>

#include "engine/pieces_and_moves.h"
#include "engine/position.h"
#include "search/options.h"

namespace korvel {

constexpr std::int32_t DrawOfferMargin = 20;
constexpr std::uint8_t DrawOfferDepth = 10;
constexpr std::int32_t DrawOfferMs = 1000;

struct DrawOfferRoot {
    Position Root;        // where the search starts: past any forced moves
    bool Lost = false;    // the side to move there has no move: no search needed
    bool ForSide = true;  // the side to move there is the one asked about
};

// What to search to weigh a draw for side on position. moves is scratch.
DrawOfferRoot DrawOfferRootFor(const Position& position, std::uint8_t side, MoveStack& moves);
// The search that weighs the offer.
SearchOptions DrawOfferOptions();
// The score for the side asked about, from the search of root: its last
// line's score, or the static view when it was stopped before its first.
std::int32_t DrawOfferScore(const DrawOfferRoot& root, bool scored, std::int32_t searchScore);
// Whether the computer takes the draw at that score for its side.
inline bool AcceptsDraw(std::int32_t score) { return score <= DrawOfferMargin; }

}  // namespace korvel

// What a search needs to know of the game before its root: the positions
// since the last irreversible move (a man's move or a capture), which can
// stand again, and the counters of the federation's draw rules. The game
// unit fills it; the search carries the counters on move by move, so that
// it scores a repetition or a rule's draw inside its tree as a draw.
#pragma once

#include <cstdint>

#include "engine/position.h"

namespace korvel {

constexpr int MaxGamePathLength = 256;

// The rules' counters at one position, as the game counts them.
struct DrawCounters {
    std::int16_t KingPlies = 0;       // plies in a row that moved a king and took nothing
    std::int16_t PliesUnchanged = 0;  // plies since the last capture or crowning
    std::int16_t StrongerMoves = 0;   // the stronger side's moves since three kings met a lone one
    bool LonelyKing = false;          // three or more kings (no man) against a lone king now
};

struct GamePath {
    // Keys of the positions before the root since the last irreversible
    // move, oldest first (the root itself is not among them). When there
    // are more, the newest are kept.
    std::uint64_t Keys[MaxGamePathLength];
    int Length = 0;
    // The counters at the root.
    DrawCounters Counters;
    // The draw rules are on in the game: off, the search scores neither
    // repetitions nor the rules' draws.
    bool RulesOn = true;
};

// The federation's limits, in plies unless they say moves. The search
// reads them at every node, so they and the two functions below that apply
// them are inline.
namespace draw_rule {
constexpr int KingsOnlyPlies = 30;     // 15 moves of each side
constexpr int LonelyKingMoves = 15;    // of the stronger side
constexpr int SmallEndingPlies = 60;   // 30 moves of each side, 4 or 5 pieces
constexpr int LargeEndingPlies = 120;  // 60 moves of each side, 6 or 7 pieces

// The side with three or more kings and no man against a lone king, or -1.
inline int StrongerAgainstLoneKing(const Position& position) {
    // Only a lone piece on one side and four or more pieces in all can be
    // that balance: most positions end here without reading the board.
    if (position.WhiteCount != 1 && position.BlackCount != 1) return -1;
    if (position.WhiteCount + position.BlackCount < 4) return -1;
    const BoardMasks masks = ReadMasks(position);
    const bool whiteAllKings = (masks.white & ~masks.kings) == 0;
    const bool blackAllKings = (masks.black & ~masks.kings) == 0;
    if (!whiteAllKings || !blackAllKings) return -1;
    return position.WhiteCount >= 3 ? 0 : position.BlackCount >= 3 ? 1 : -1;
}
}  // namespace draw_rule

// The counters after a move of `mover` (0 White, 1 Black) that led to
// `after`: a king's move or not, a capture or not, a crowning or not.
inline DrawCounters AdvanceDrawCounters(const DrawCounters& before, const Position& after, int mover, bool kingMoved,
                                        bool capture, bool crowned) {
    DrawCounters next;
    const bool balanceChanged = capture || crowned;
    next.KingPlies = static_cast<std::int16_t>(kingMoved && !capture ? before.KingPlies + 1 : 0);
    next.PliesUnchanged = static_cast<std::int16_t>(balanceChanged ? 0 : before.PliesUnchanged + 1);
    const int stronger = draw_rule::StrongerAgainstLoneKing(after);
    // The move that brings the balance about is not one of the fifteen.
    if (stronger < 0 || !before.LonelyKing || balanceChanged)
        next.StrongerMoves = 0;
    else
        next.StrongerMoves = static_cast<std::int16_t>(before.StrongerMoves + (mover == stronger ? 1 : 0));
    next.LonelyKing = stronger >= 0;
    return next;
}

// Whether a rule other than repetition stands the game drawn at `position`
// with these counters.
inline bool DrawnByCounters(const DrawCounters& counters, const Position& position) {
    using namespace draw_rule;
    if (counters.LonelyKing && counters.StrongerMoves >= LonelyKingMoves) return true;
    if (counters.KingPlies >= KingsOnlyPlies) return true;
    if (counters.PliesUnchanged < SmallEndingPlies) return false;
    const int pieces = position.WhiteCount + position.BlackCount;
    if (pieces < 4 || pieces > 7) return false;
    const BoardMasks masks = ReadMasks(position);
    if ((masks.white & masks.kings) == 0 || (masks.black & masks.kings) == 0) return false;
    return pieces <= 5 || counters.PliesUnchanged >= LargeEndingPlies;
}

// Whether a rule other than repetition ends the game drawn before a win the
// endgame tables give can be played out: from `position` with these
// counters, the game ends after `plies` plies under best play, won by the
// side to move (moverWins) or by its opponent.
//
// The tables know the distance to the end, not which plies of the winning
// line move men or take pieces, so the rule is judged only where that is
// known: no man on the board (every ply but the last moves a king, and no
// man can be crowned) and a lone king on the losing side (the capture that
// ends the game is the winner's only one). Every ply before the last then
// counts for the kings-only and the unchanged-balance rules, and every move
// of the winner but its last for three kings against one; the last ply ends
// the game before any rule is judged. Only a sacrifice the lone king takes
// on the way starts the counts again, but that is how such wins are often
// won: a win this calls drawn is a doubtful one, not a sure draw (the
// selective search scores it so). Where men stand or the loser has more than
// one piece, the search meets the rules' draws node by node as it goes
// deeper.
bool RulesDrawBeforeTableWin(const DrawCounters& counters, const Position& position, int plies, bool moverWins);

}  // namespace korvel

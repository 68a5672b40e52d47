#include "search/game_path.h"

namespace korvel {

namespace {

constexpr int KingsOnlyPlies = 30;     // 15 moves of each side
constexpr int LonelyKingMoves = 15;    // of the stronger side
constexpr int SmallEndingPlies = 60;   // 30 moves of each side, 4 or 5 pieces
constexpr int LargeEndingPlies = 120;  // 60 moves of each side, 6 or 7 pieces

// The side with three or more kings and no man against a lone king, or -1.
int StrongerAgainstLoneKing(const Position& position) {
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

}  // namespace

DrawCounters AdvanceDrawCounters(const DrawCounters& before, const Position& after, int mover, bool kingMoved,
                                 bool capture, bool crowned) {
    DrawCounters next;
    const bool balanceChanged = capture || crowned;
    next.KingPlies = static_cast<std::int16_t>(kingMoved && !capture ? before.KingPlies + 1 : 0);
    next.PliesUnchanged = static_cast<std::int16_t>(balanceChanged ? 0 : before.PliesUnchanged + 1);
    const int stronger = StrongerAgainstLoneKing(after);
    // The move that brings the balance about is not one of the fifteen.
    if (stronger < 0 || !before.LonelyKing || balanceChanged)
        next.StrongerMoves = 0;
    else
        next.StrongerMoves = static_cast<std::int16_t>(before.StrongerMoves + (mover == stronger ? 1 : 0));
    next.LonelyKing = stronger >= 0;
    return next;
}

bool DrawnByCounters(const DrawCounters& counters, const Position& position) {
    if (counters.LonelyKing && counters.StrongerMoves >= LonelyKingMoves) return true;
    if (counters.KingPlies >= KingsOnlyPlies) return true;
    if (counters.PliesUnchanged < SmallEndingPlies) return false;
    const int pieces = position.WhiteCount + position.BlackCount;
    if (pieces < 4 || pieces > 7) return false;
    const BoardMasks masks = ReadMasks(position);
    if ((masks.white & masks.kings) == 0 || (masks.black & masks.kings) == 0) return false;
    return pieces <= 5 || counters.PliesUnchanged >= LargeEndingPlies;
}

bool RulesDrawBeforeTableWin(const DrawCounters& counters, const Position& position, int plies, bool moverWins) {
    const int winner = moverWins ? position.SideToMove : 1 - position.SideToMove;
    if ((winner == 0 ? position.BlackCount : position.WhiteCount) != 1) return false;
    const BoardMasks masks = ReadMasks(position);
    if (((masks.white | masks.black) & ~masks.kings) != 0) return false;
    const int pliesBefore = plies - 1;
    if (counters.KingPlies + pliesBefore >= KingsOnlyPlies) return true;
    const int pieces = position.WhiteCount + position.BlackCount;
    const int unchangedLimit = pieces < 4 ? 0 : pieces <= 5 ? SmallEndingPlies : pieces <= 7 ? LargeEndingPlies : 0;
    if (unchangedLimit > 0 && counters.PliesUnchanged + pliesBefore >= unchangedLimit) return true;
    if (StrongerAgainstLoneKing(position) == winner) {
        const int winnerMovesBefore = (moverWins ? (plies + 1) / 2 : plies / 2) - 1;
        if (counters.StrongerMoves + winnerMovesBefore >= LonelyKingMoves) return true;
    }
    return false;
}

}  // namespace korvel

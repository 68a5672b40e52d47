#include "search/game_path.h"

namespace korvel {

bool RulesDrawBeforeTableWin(const DrawCounters& counters, const Position& position, int plies, bool moverWins) {
    using namespace draw_rule;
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

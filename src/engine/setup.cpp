#include "engine/setup.h"

#include <string>

#include "engine/generator.h"

namespace korvel {

PositionCheck CheckSetUpPosition(std::string_view text) {
    PositionCheck check = CheckPosition(text);
    if (!check.Ok()) return check;

    Position position;
    SetPosition(position, text);
    const int moves = CountLegalMoves(position);

    const bool whiteToMove = text[32] == 'w';
    if (moves == 0)
        return {whiteToMove ? PositionFault::WhiteHasNoMove : PositionFault::BlackHasNoMove, "",
                std::string(whiteToMove ? "White" : "Black") + " has no move in this position"};
    if (moves > MaxMovesPerPly)
        return {PositionFault::TooManyMoves, std::to_string(moves),
                "the side to move has " + std::to_string(moves) + " moves; the engine can hold at most " +
                    std::to_string(MaxMovesPerPly)};
    return check;
}

}  // namespace korvel

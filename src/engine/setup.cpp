#include "engine/setup.h"

#include <cstring>
#include <string>

#include "engine/generator.h"

namespace korvel {

PositionCheck CheckSetUpPosition(std::string_view text) {
    PositionCheck check = CheckPosition(text);
    if (!check.Ok()) return check;

    // The board may hold the game being left; it must survive the look.
    std::uint8_t board[BoardStorage];
    std::memcpy(board, Board, sizeof board);
    const std::uint8_t side = SideToMove, white = WhiteCount, black = BlackCount;
    const std::uint64_t key = HashKey;
    SetPosition(text);
    const int moves = CountLegalMoves();
    std::memcpy(Board, board, sizeof board);
    SideToMove = side;
    WhiteCount = white;
    BlackCount = black;
    HashKey = key;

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

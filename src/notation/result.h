// How a game ended, as the record keeps it and the game files write it.
//
// A result is the winner (or a draw) and the reason. Some reasons follow from
// the moves alone (no legal move, the draw rules) and are worked out afresh
// whenever a game is judged; the others (a resignation, an agreed draw, a
// result a file gives without saying why) exist only because someone said so
// and are kept with the game.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvel {

enum class GameEnd : std::uint8_t {
    None,
    WhiteWins,
    BlackWins,
    Draw,
};

enum class EndReason : std::uint8_t {
    None,                  // no end yet, or a result a file gives without a reason
    NoMove,                // the side to move has no legal move
    Resigned,              // the loser gave up
    Agreed,                // both sides agreed to a draw
    Repetition,            // the same position with the same side to move a third time
    KingsOnly,             // 15 moves of each side with kings only, no capture
    ThreeKingsAgainstOne,  // three or more kings did not take a lone king in 15 moves
    Unchanged30Moves,      // 4 or 5 pieces, kings on both sides, 30 moves each without capture or promotion
    Unchanged60Moves,      // 6 or 7 pieces, likewise 60 moves each
    OutOfTime,             // the loser's clock ran out under time control
};

struct GameOutcome {
    GameEnd End = GameEnd::None;
    EndReason Reason = EndReason::None;

    friend bool operator==(const GameOutcome&, const GameOutcome&) = default;
};

// True for the reasons that follow from the moves and are judged afresh.
constexpr bool IsRuleReason(EndReason reason) {
    switch (reason) {
        case EndReason::None:
        case EndReason::Resigned:
        case EndReason::Agreed:
        case EndReason::OutOfTime: return false;
        case EndReason::NoMove:
        case EndReason::Repetition:
        case EndReason::KingsOnly:
        case EndReason::ThreeKingsAgainstOne:
        case EndReason::Unchanged30Moves:
        case EndReason::Unchanged60Moves: return true;
    }
    return false;
}

// The PDN result: "1-0", "0-1", "1/2-1/2", or "*" while the game goes on.
const char* PdnResultText(GameEnd end);
// The end a PDN result token stands for: 1-0 and 2-0 White, 0-1 and 0-2 Black,
// 1/2-1/2 and 1-1 a draw; anything else (*, 0-0) no end.
GameEnd GameEndOfPdnResult(std::string_view token);

// The reason in a few English words, for the command line; "" for None.
const char* EndReasonName(EndReason reason);

}  // namespace korvel

#include "notation/result.h"

namespace korvel {

const char* PdnResultText(GameEnd end) {
    switch (end) {
        case GameEnd::WhiteWins: return "1-0";
        case GameEnd::BlackWins: return "0-1";
        case GameEnd::Draw: return "1/2-1/2";
        case GameEnd::None: break;
    }
    return "*";
}

GameEnd GameEndOfPdnResult(std::string_view token) {
    if (token == "1-0" || token == "2-0") return GameEnd::WhiteWins;
    if (token == "0-1" || token == "0-2") return GameEnd::BlackWins;
    if (token == "1/2-1/2" || token == "1-1") return GameEnd::Draw;
    return GameEnd::None;
}

const char* EndReasonName(EndReason reason) {
    switch (reason) {
        case EndReason::None: return "";
        case EndReason::NoMove: return "no legal move";
        case EndReason::Resigned: return "resigned";
        case EndReason::Agreed: return "agreed";
        case EndReason::Repetition: return "threefold repetition";
        case EndReason::KingsOnly: return "15 moves with kings only";
        case EndReason::ThreeKingsAgainstOne: return "three kings against one for 15 moves";
        case EndReason::Unchanged30Moves: return "30 moves without change of balance";
        case EndReason::Unchanged60Moves: return "60 moves without change of balance";
        case EndReason::OutOfTime: return "lost on time";
    }
    return "";
}

}  // namespace korvel

#include "game/drawoffer.h"

#include "engine/eval.h"
#include "engine/generator.h"
#include "engine/move.h"
#include "engine/vars.h"
#include "search/sort.h"
#include "search/think.h"

namespace korvel {

namespace {

// Forced moves in a row are followed this far before searching anyway.
constexpr int MostForcedMoves = 24;

// Keeps the last score the search reports and passes the message pumping on
// to the host in charge, so the window stays alive; the best lines are not
// the Output window's business, as no move is played from them.
class ScoreCatcher : public EngineHost {
public:
    explicit ScoreCatcher(EngineHost& host) : host_(host) {}
    void ProcessMessages() override { host_.ProcessMessages(); }
    void BestLineFound(const SearchReport& report) override {
        score = report.Score;
        scored = true;
    }

    std::int32_t score = 0;
    bool scored = false;

private:
    EngineHost& host_;
};

// A time budget of DrawOfferMs under time control: the budget is a
// twentieth of the clock, less 200 ms.
constexpr std::int32_t ClockForBudget = (DrawOfferMs + 200) * 20;

// Score of the position on the board for the side to move.
std::int32_t SearchedScore() {
    EngineHost& host = CurrentEngineHost();
    ScoreCatcher catcher(host);
    const std::uint8_t controlMode = ControlMode, maxDepth = MaxDepth;
    const bool analysis = AnalysisMode;
    const std::int32_t clock = ThinkClock;
    ControlMode = 1;
    MaxDepth = DrawOfferDepth;
    AnalysisMode = false;
    ThinkClock = ClockForBudget;
    InstallEngineHost(&catcher);
    tmove ignored{};
    Think(ignored);
    InstallEngineHost(&host);
    ControlMode = controlMode;
    MaxDepth = maxDepth;
    AnalysisMode = analysis;
    ThinkClock = clock;
    // Stopped before its first line the search knows nothing better than
    // the static view.
    return catcher.scored ? catcher.score : Evaluate();
}

}  // namespace

std::int32_t ShortSearchScore(std::uint8_t side) {
    tmove forced[MostForcedMoves];
    int made = 0;
    const std::uint64_t key = HashKey;
    std::int32_t score = 0;
    while (true) {
        const int moves = CountLegalMoves();
        if (moves == 0) {
            score = -WinScore;
            break;
        }
        if (moves > 1 || made == MostForcedMoves) {
            score = SearchedScore();
            break;
        }
        GenerateLegal(0);
        forced[made] = MoveList[1];
        MakeMove(forced[made++]);
    }
    const std::uint8_t scoredSide = SideToMove;
    while (made > 0) UnmakeMove(forced[--made]);
    HashKey = key;
    GenerateMoves(0);
    return scoredSide == side ? score : -score;
}

bool ComputerAcceptsDraw(std::uint8_t computerSide) {
    return ShortSearchScore(computerSide) <= DrawOfferMargin;
}

}  // namespace korvel

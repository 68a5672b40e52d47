#include "game/drawoffer.h"

#include "engine/eval.h"
#include "engine/generator.h"
#include "engine/move.h"
#include "search/sort.h"
#include "search/think.h"
#include "text/gameboard.h"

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

// Score of the position on the board for the side to move.
std::int32_t SearchedScore(Worker& worker) {
    EngineHost& host = worker.Host();
    ScoreCatcher catcher(host);
    // Under time control the budget of a twentieth of the clock less 200 ms
    // gave DrawOfferMs; the budget is that.
    SearchOptions options;
    options.MaxDepth = DrawOfferDepth;
    options.TimeBudgetMs = DrawOfferMs;
    worker.Pos = GameBoard;
    worker.SetHost(&catcher);
    tmove ignored{};
    worker.Think(ignored, options);
    worker.SetHost(&host);
    // Stopped before its first line the search knows nothing better than
    // the static view.
    return catcher.scored ? catcher.score : Evaluate();
}

}  // namespace

std::int32_t ShortSearchScore(Worker& worker, std::uint8_t side) {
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
            score = SearchedScore(worker);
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

bool ComputerAcceptsDraw(Worker& worker, std::uint8_t computerSide) {
    return ShortSearchScore(worker, computerSide) <= DrawOfferMargin;
}

}  // namespace korvel

#include "game/drawoffer.h"

#include "engine/eval.h"
#include "engine/generator.h"
#include "engine/move.h"

namespace korvel {

namespace {

// Forced moves in a row are followed this far before searching anyway.
constexpr int MostForcedMoves = 24;

}  // namespace

DrawOfferRoot DrawOfferRootFor(const Position& position, std::uint8_t side, MoveStack& moves) {
    DrawOfferRoot offer;
    offer.Root = position;
    for (int made = 0;; ++made) {
        // Routes that leave one position are one forced move.
        GenerateLegal(offer.Root, moves, 0);
        const int count = KeepFirstOfEachOutcome(moves.MoveList + 1, moves.MoveListEnd[0]);
        if (count == 0) {
            offer.Lost = true;
            break;
        }
        if (count > 1 || made == MostForcedMoves) break;
        MakeMove(offer.Root, moves.MoveList[1]);
    }
    offer.ForSide = offer.Root.SideToMove == side;
    return offer;
}

SearchOptions DrawOfferOptions() {
    // Under time control the budget of a twentieth of the clock less 200 ms
    // gave DrawOfferMs; the budget is that.
    SearchOptions options;
    options.MaxDepth = DrawOfferDepth;
    options.TimeBudgetMs = DrawOfferMs;
    return options;
}

std::int32_t DrawOfferScore(const DrawOfferRoot& root, bool scored, std::int32_t searchScore) {
    const std::int32_t score = root.Lost ? -WinScore : scored ? searchScore : Evaluate(root.Root);
    return root.ForSide ? score : -score;
}

}  // namespace korvel

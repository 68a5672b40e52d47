#include "review/review.h"

namespace korvel {

std::string AnnotatedPdnText(const tgamefile& game, const tpdnheader& header, const GameReview& review) {
    (void)review;
    return PdnText(game, header);
}

GameReview ReviewOfPdnGame(const tgamefile& game) {
    GameReview review;
    review.Plies.resize(game.Moves.size());
    return review;
}

}  // namespace korvel

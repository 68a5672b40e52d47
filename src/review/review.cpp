// Placeholder until the analysis unit lands: every ply is "analysed" with
// no score, so that the game and the window build and run against the
// interface. Replaced whole by the real unit.
#include "review/review.h"

namespace korvel {

std::string_view MarkSuffix(MoveMark mark) {
    switch (mark) {
        case MoveMark::None: return "";
        case MoveMark::Only: return "!";
        case MoveMark::Inaccuracy: return "?!";
        case MoveMark::Mistake: return "?";
        case MoveMark::Blunder: return "??";
    }
    return "";
}

double WinChance(std::int32_t) { return 0.5; }

MoveMark MarkForMove(std::int32_t, std::int32_t, bool, bool) { return MoveMark::None; }

void Summarise(GameReview&, bool) {}

GameReview ReviewGame(const tgamefile& game, const ReviewOptions& options, const ReviewProgress& progress) {
    GameReview review;
    const int total = static_cast<int>(game.Moves.size());
    review.Plies.resize(game.Moves.size());
    for (int ply = total - 1; ply >= 0; --ply) {
        if (options.Stop != nullptr && options.Stop->load()) break;
        review.Plies[ply].Analysed = true;
        review.Plies[ply].Best = game.Moves[ply];
        if (progress) progress(total - ply, total, ply, review.Plies[ply]);
    }
    return review;
}

std::string AnnotatedPdnText(const tgamefile& game, const tpdnheader& header, const GameReview&) {
    return PdnText(game, header);
}

GameReview ReviewOfPdnGame(const tgamefile& game) {
    GameReview review;
    review.Plies.resize(game.Moves.size());
    return review;
}

}  // namespace korvel

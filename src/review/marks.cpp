#include <algorithm>
#include <cmath>

#include "review/review.h"
#include "search/think.h"

namespace korvel {

namespace {

// The slope of the win chance: the evaluation's weights were fitted to the
// engine's own games with sigmoid(0.0113 * score), which gives a man ahead
// 76%; a little flatter, a man ahead in a quiet middlegame is 74%, nearer
// what players convert, and half a man 63%.
constexpr double ChanceSlope = 0.0105;

// Losses in the mover's win chance (0..1) from which a move is marked. In an
// equal position a blunder gives away about a man (0.24), a mistake half a
// man (0.13), an inaccuracy a quarter (0.07); the same material lost in a
// position already won or lost moves the chance little and is not marked.
// The inaccuracy's floor sits above the few hundredths that a search's
// score swings between neighbouring depths.
constexpr double InaccuracyLoss = 0.05;
constexpr double MistakeLoss = 0.10;
constexpr double BlunderLoss = 0.20;

constexpr std::int32_t LossScoreCap = 1000;

}  // namespace

std::string_view MarkSuffix(MoveMark mark) {
    switch (mark) {
        case MoveMark::Only: return "!";
        case MoveMark::Inaccuracy: return "?!";
        case MoveMark::Mistake: return "?";
        case MoveMark::Blunder: return "??";
        case MoveMark::None: break;
    }
    return "";
}

double WinChance(std::int32_t whiteScore) {
    if (whiteScore >= MateBand) return 1.0;
    if (whiteScore <= -MateBand) return 0.0;
    return 1.0 / (1.0 + std::exp(-ChanceSlope * whiteScore));
}

MoveMark MarkForMove(std::int32_t before, std::int32_t after, bool whiteMoved, bool only) {
    const double chanceBefore = whiteMoved ? WinChance(before) : 1.0 - WinChance(before);
    const double chanceAfter = whiteMoved ? WinChance(after) : 1.0 - WinChance(after);
    const double loss = chanceBefore - chanceAfter;
    if (loss >= BlunderLoss) return MoveMark::Blunder;
    if (loss >= MistakeLoss) return MoveMark::Mistake;
    if (loss >= InaccuracyLoss) return MoveMark::Inaccuracy;
    return only ? MoveMark::Only : MoveMark::None;
}

bool IsOnlyMove(std::int32_t best, std::int32_t others, bool whiteMoved) {
    const double withBest = whiteMoved ? WinChance(best) : 1.0 - WinChance(best);
    const double withOthers = whiteMoved ? WinChance(others) : 1.0 - WinChance(others);
    return withBest - withOthers >= BlunderLoss;
}

void Summarise(GameReview& review, bool whiteMovesFirst) {
    review.White = {};
    review.Black = {};
    double whiteLoss = 0, blackLoss = 0;
    int whiteMoves = 0, blackMoves = 0;
    for (std::size_t k = 0; k < review.Plies.size(); ++k) {
        const PlyReview& ply = review.Plies[k];
        if (!ply.Analysed) continue;
        const bool white = (k % 2 == 0) == whiteMovesFirst;
        SideSummary& side = white ? review.White : review.Black;
        switch (ply.Mark) {
            case MoveMark::Inaccuracy: ++side.Inaccuracies; break;
            case MoveMark::Mistake: ++side.Mistakes; break;
            case MoveMark::Blunder: ++side.Blunders; break;
            default: break;
        }
        // Scores count up to ten men either way, so that one missed win
        // does not swamp the mean of a whole game; a move that scores better
        // than the search's own guess lost nothing.
        const std::int32_t before = std::clamp(ply.Before, -LossScoreCap, LossScoreCap);
        const std::int32_t after = std::clamp(ply.After, -LossScoreCap, LossScoreCap);
        const double loss = std::max(0, white ? before - after : after - before);
        (white ? whiteLoss : blackLoss) += loss;
        ++(white ? whiteMoves : blackMoves);
    }
    review.White.AverageLoss = whiteMoves > 0 ? whiteLoss / whiteMoves : 0;
    review.Black.AverageLoss = blackMoves > 0 ? blackLoss / blackMoves : 0;
}

void RenewReview(GameReview& earlier, const GameReview& fresh, bool whiteMovesFirst) {
    earlier.Plies.resize(fresh.Plies.size());
    for (std::size_t k = 0; k < fresh.Plies.size(); ++k)
        if (fresh.Plies[k].Analysed) earlier.Plies[k] = fresh.Plies[k];
    Summarise(earlier, whiteMovesFirst);
}

}  // namespace korvel

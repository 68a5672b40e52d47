#include "game/progress.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace korvel {

void LevelProgress::Record(int level, PlayerResult result) {
    if (!IsLevel(level)) return;
    LevelScore& score = Levels[static_cast<std::size_t>(level)];
    switch (result) {
        case PlayerResult::Win: ++score.Wins; break;
        case PlayerResult::Draw: ++score.Draws; break;
        case PlayerResult::Loss: ++score.Losses; break;
    }
}

int LevelProgress::Games() const {
    int games = 0;
    for (const LevelScore& score : Levels) games += score.Games();
    return games;
}

namespace {

double Expected(double player, double opponent) { return 1.0 / (1.0 + std::pow(10.0, (opponent - player) / 400.0)); }

}  // namespace

std::optional<double> LevelProgress::EstimatedElo() const {
    if (Games() == 0) return std::nullopt;
    // The log-likelihood is concave in the rating: its slope, the points
    // scored less the points expected, falls as the rating rises, so halving
    // the interval finds where it is zero. All won (or lost) has no zero:
    // the estimate stops at the end of the interval.
    double low = LevelElo[1] - 400.0;
    double high = LevelElo[0] + 400.0;
    const auto slope = [this](double rating) {
        double surplus = 0.0;
        for (int level = 0; level <= MaxLevel; ++level) {
            const LevelScore& score = Levels[static_cast<std::size_t>(level)];
            const double expected = Expected(rating, LevelElo[level]);
            surplus += score.Wins + 0.5 * score.Draws - expected * score.Games();
        }
        return surplus;
    };
    for (int step = 0; step < 60; ++step) {
        const double middle = (low + high) / 2.0;
        (slope(middle) > 0.0 ? low : high) = middle;
    }
    return (low + high) / 2.0;
}

int LevelProgress::SuggestedLevel() const {
    const std::optional<double> elo = EstimatedElo();
    if (!elo) return 1;
    // The levels in order of strength: 1..10, then full strength.
    constexpr int Ladder[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0};
    int nearest = 0;
    for (int step = 1; step < 11; ++step)
        if (std::fabs(LevelElo[Ladder[step]] - *elo) < std::fabs(LevelElo[Ladder[nearest]] - *elo)) nearest = step;
    return Ladder[nearest];
}

std::string LevelProgressText(const LevelProgress& progress) {
    std::string text = "1";
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) of a
    // literal joined to a temporary string.
    for (const LevelScore& score : progress.Levels)
        text.append(" ")
            .append(std::to_string(score.Wins))
            .append(" ")
            .append(std::to_string(score.Draws))
            .append(" ")
            .append(std::to_string(score.Losses));
    return text;
}

LevelProgress ReadLevelProgress(std::string_view text) {
    std::istringstream in{std::string(text)};
    int version = 0;
    if (!(in >> version) || version != 1) return {};
    LevelProgress progress;
    for (LevelScore& score : progress.Levels)
        if (!(in >> score.Wins >> score.Draws >> score.Losses) || score.Wins < 0 || score.Draws < 0 || score.Losses < 0)
            return {};
    std::string extra;
    if (in >> extra) return {};
    return progress;
}

}  // namespace korvel

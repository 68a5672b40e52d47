#include "match/elo.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace korvel::match {

double MatchTally::Score() const {
    const int games = Games();
    return games == 0 ? 0.5 : (Wins + 0.5 * Draws) / games;
}

double EloFromScore(double score) {
    if (score <= 0) return -std::numeric_limits<double>::infinity();
    if (score >= 1) return std::numeric_limits<double>::infinity();
    return -400.0 * std::log10(1.0 / score - 1.0);
}

EloEstimate EstimateElo(const MatchTally& tally) {
    EloEstimate estimate;
    const int games = tally.Games();
    const double score = tally.Score();
    estimate.Elo = games == 0 ? 0 : EloFromScore(score);
    if (games == 0) {
        estimate.Low = -std::numeric_limits<double>::infinity();
        estimate.High = std::numeric_limits<double>::infinity();
        return estimate;
    }
    // Variance of one game's points about the mean score.
    const double variance = (tally.Wins * (1 - score) * (1 - score) + tally.Draws * (0.5 - score) * (0.5 - score) +
                             tally.Losses * score * score) /
                            games;
    const double margin = 1.959964 * std::sqrt(variance / games);
    estimate.Low = EloFromScore(score - margin);
    estimate.High = EloFromScore(score + margin);
    return estimate;
}

namespace {

std::string SignedElo(double elo) {
    if (std::isinf(elo)) return elo > 0 ? "+inf" : "-inf";
    char text[32];
    std::snprintf(text, sizeof text, "%+.0f", elo);
    // "-0" reads as a loss that is not there.
    return std::string(text) == "-0" ? "+0" : text;
}

}  // namespace

std::string DescribeTally(const MatchTally& tally) {
    const EloEstimate estimate = EstimateElo(tally);
    char text[160];
    std::snprintf(text, sizeof text, "+%d -%d =%d (%.1f %%), Elo %s [%s, %s]", tally.Wins, tally.Losses, tally.Draws,
                  100.0 * tally.Score(), SignedElo(estimate.Elo).c_str(), SignedElo(estimate.Low).c_str(),
                  SignedElo(estimate.High).c_str());
    return text;
}

}  // namespace korvel::match

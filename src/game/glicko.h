// Glicko-2 ratings (Mark Glickman's system): a rating, its deviation (how
// unsure it is) and its volatility (how much it moves about), brought up to
// date after a rating period of games. The player's puzzle rating and each
// puzzle's own rating are both kept this way; a puzzle solved is a game the
// player won against the puzzle.
#pragma once

#include <span>

namespace korvel {

struct GlickoRating {
    double Rating = 1500.0;
    double Deviation = 350.0;
    double Volatility = 0.06;
};

// One game of a rating period: the opponent's rating as it stood before the
// period, and the score (1 a win, 0.5 a draw, 0 a loss).
struct GlickoGame {
    GlickoRating Opponent;
    double Score = 0.0;
};

// How fast the volatility may change: Glickman suggests 0.3 to 1.2.
constexpr double GlickoTau = 0.5;
// No deviation grows past a newcomer's, nor falls below this (a rating that
// can no longer move would ignore how the player improves).
constexpr double GlickoMaxDeviation = 350.0;
constexpr double GlickoMinDeviation = 30.0;

// The rating after the period's games; a period without games only widens
// the deviation. The deviation is kept within the bounds above.
GlickoRating RatedAfter(const GlickoRating& before, std::span<const GlickoGame> games, double tau = GlickoTau);

// The expected score against opponent.
double ExpectedScore(const GlickoRating& player, const GlickoRating& opponent);

}  // namespace korvel

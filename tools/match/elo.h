// What a match's result says about the strength of the two sides: the
// score, the Elo difference it stands for, and a 95 % interval for it.
//
// Games are treated as independent draws from a three-valued result (win,
// draw, loss); the interval comes from the normal approximation of the mean
// score, mapped through the logistic Elo curve. With paired openings (each
// opening played with both colours) the games are not quite independent, so
// the interval is, if anything, a little wide.
#pragma once

#include <string>

namespace korvel::match {

struct MatchTally {
    int Wins = 0;  // of the first side
    int Draws = 0;
    int Losses = 0;

    int Games() const { return Wins + Draws + Losses; }
    // Counts one game by the first side's points in it: 1, 0.5 or 0.
    void Add(double points) { ++(points == 1.0 ? Wins : points == 0.0 ? Losses : Draws); }
    // The first side's share of the points, 0..1 (0.5 for no games).
    double Score() const;
};

struct EloEstimate {
    double Elo = 0;  // the first side's difference
    double Low = 0;  // 95 % interval; infinite at a score of 0 or 1
    double High = 0;
};

// The Elo difference that a score stands for (±infinity at 0 and 1).
double EloFromScore(double score);
EloEstimate EstimateElo(const MatchTally& tally);

// One line for people: "+12 -3 =85 (55.5 %), Elo +38 [+1, +76]".
std::string DescribeTally(const MatchTally& tally);

}  // namespace korvel::match

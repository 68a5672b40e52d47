// The player's record against the computer's levels: wins, draws and
// losses at each level, the rating they come to on the levels' measured
// Elo ladder (docs/levels.md), and the level to play next.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "search/levels.h"

namespace korvel {

// The Elo of each level on the measured ladder: full strength at a second a
// move is 0, so every level is below it. Index 0 is full strength.
constexpr int LevelElo[MaxLevel + 1] = {0, -1468, -1334, -1187, -1056, -935, -792, -690, -574, -466, -345};

struct LevelScore {
    int Wins = 0, Draws = 0, Losses = 0;
    int Games() const { return Wins + Draws + Losses; }
    bool operator==(const LevelScore&) const = default;
};

enum class PlayerResult : std::uint8_t { Win, Draw, Loss };

struct LevelProgress {
    std::array<LevelScore, MaxLevel + 1> Levels{};

    void Record(int level, PlayerResult result);
    int Games() const;
    // The rating on the ladder that best explains every game counted (the
    // maximum likelihood rating under the Elo model, found within the
    // ladder's reach and 400 beyond either end); none before any game.
    std::optional<double> EstimatedElo() const;
    // The level whose Elo is nearest the estimate, where the games are most
    // even; level 1 before any game.
    int SuggestedLevel() const;

    bool operator==(const LevelProgress&) const = default;
};

// The record as one line of text and back; a text that does not read gives
// an empty record.
std::string LevelProgressText(const LevelProgress& progress);
LevelProgress ReadLevelProgress(std::string_view text);

}  // namespace korvel

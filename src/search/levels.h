// Playing levels a person can beat: each is a node budget per move, so that
// it plays the same on a fast machine and a slow one, and a weakness that
// lets it choose among its few best root moves instead of always the best.
// Level 0 is full strength: only the game's own time or depth limits it.
//
// The node budget limits within the game's control (the smaller limit
// wins); the choice never leaves a piece to be taken for nothing, and a
// forced capture is played as the search found it best (level_choice.h).
// The Elo of each level, measured in matches, is in the README.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvel {

struct LevelSetting {
    std::int64_t Nodes;  // nodes a move may take; 0: no limit
    int Candidates;      // best root moves the choice is among (1: the best)
    int Weakness;        // 0..127: how far the choice may stray from the best
};

constexpr int FullStrength = 0;
constexpr int MaxLevel = 10;

constexpr LevelSetting LevelTable[MaxLevel + 1] = {
    {0, 1, 0},       // full strength
    {40, 4, 120},    // 1
    {180, 4, 105},   // 2
    {270, 4, 92},    // 3
    {470, 3, 80},    // 4
    {860, 3, 68},    // 5
    {1700, 3, 56},   // 6
    {2500, 2, 44},   // 7
    {5000, 2, 32},   // 8
    {13300, 2, 18},  // 9
    {25000, 1, 0},   // 10
};

constexpr bool IsLevel(int level) { return level >= FullStrength && level <= MaxLevel; }

constexpr const LevelSetting& LevelSettingOf(int level) { return LevelTable[IsLevel(level) ? level : 0]; }

// "full" or "0" for full strength, "1".."10" for a level; -1 for anything
// else.
int ReadLevel(std::string_view text);
// "full" or the level's number.
std::string LevelText(int level);

}  // namespace korvel

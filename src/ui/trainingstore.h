// What the player's training leaves between runs, in the program's
// settings: the puzzle ratings and the puzzles solved, and the record
// against the computer's levels.
#pragma once

#include "game/progress.h"
#include "game/puzzles.h"

namespace korvel {

class GameFlow;
struct GameOutcome;

PuzzleProgress LoadPuzzleProgress();
void SavePuzzleProgress(const PuzzleProgress& progress);

LevelProgress LoadLevelProgress();
void SaveLevelProgress(const LevelProgress& progress);

// Counts a game that has just ended on the board against the level the
// computer played at; a game between two people, or one the computer played
// against itself, counts nothing. Returns whether it was counted.
bool CountFinishedGame(const GameFlow& game, const GameOutcome& result);

}  // namespace korvel

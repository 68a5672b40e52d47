// Puzzles as PDN games: the start position as [FEN], the solution as the
// moves (the solver's and the defender's best replies), and tags that say
// what it is: Theme, Difficulty (the band), FoundDepth, ProofDepth, Tables
// (the piece count of the endgame tables the proof used) and Source.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "notation/gamedata.h"
#include "puzzles/mining.h"

namespace korvel::puzzles {

// The PDN text of a puzzle, numbered in its Round tag.
std::string PuzzlePdn(const Puzzle& puzzle, int number, int proofDepth, int tablePieces);

// One game of a puzzle file: where it begins, its name for messages and
// what reading it gave.
struct StoredPuzzle {
    int Index = 0;  // 1-based, in the file's order
    int Line = 1;
    std::string Name;  // "puzzle 12 (line 130)"
    std::string Text;  // the game as the file has it, without the blank lines around it
    GameFileRead Read;
};
std::vector<StoredPuzzle> ReadPuzzleText(std::string_view text);

// Proves a stored puzzle again with prover (whose depth it sets from the
// puzzle's ProofDepth tag): empty when it holds, else the reason, one line.
std::string CheckPuzzle(Prover& prover, const StoredPuzzle& puzzle, int tablePieces);

// The puzzle's text with its Round tag set to number.
std::string RenumberedText(const StoredPuzzle& puzzle, int number);

std::string_view TagValue(const GameFile& game, std::string_view name);

}  // namespace korvel::puzzles

// Puzzles for training: a collection read from PDN (each game a position,
// its solution as the moves, the theme and the difficulty as tags), the
// solving of one puzzle move by move, and the choice of the next one near
// the player's rating.
//
// The player plays the solver's moves and the program the defender's, both
// from the solution: a move other than the solution's is refused and the
// position stays, so the player may try again. Two routes that take the
// same pieces to the same square are one move, as the player sees them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pieces_and_moves.h"
#include "engine/position.h"
#include "game/glicko.h"

namespace korvel {

// The themes the collection tags, in the order a list shows them.
constexpr const char* PuzzleThemes[] = {"shot", "breakthrough", "lock", "ending", "other"};

struct Puzzle {
    // Its number in the file (the Round tag, else its place from 1): what
    // the player's record of solved puzzles and their ratings keeps.
    int Id = 0;
    std::string StartPosition;   // 33-character position string
    std::vector<Move> Solution;  // the solver's moves and the defender's replies
    std::string Theme;           // a PuzzleThemes entry, or whatever the tag said
    int Difficulty = 0;          // 1..5; 0 when untagged
};

// The puzzles of a PDN text; a game that is no puzzle (a fault, no moves,
// the same Id twice) is left out and named in Problems.
struct PuzzleCollection {
    std::vector<Puzzle> Puzzles;
    std::vector<std::string> Problems;
};
PuzzleCollection ReadPuzzles(std::string_view pdnText);

// A puzzle's rating before anyone has tried it: from its difficulty band,
// 1100 for the easiest to 1900 for the hardest.
GlickoRating StartingRating(const Puzzle& puzzle);

// What a player has done with the puzzles: the player's rating, each tried
// puzzle's own, and the puzzles solved (at the first try, without a hint).
struct PuzzleProgress {
    GlickoRating Player;
    std::map<int, GlickoRating> PuzzleRatings;
    std::set<int> Solved;
    int Tried = 0;

    GlickoRating RatingOf(const Puzzle& puzzle) const;
    // One attempt at puzzle: solved or failed. Both ratings move, each
    // against the other as it stood before.
    void Record(const Puzzle& puzzle, bool solved);
};

// The progress as one line of text and back (what the program keeps
// between runs); a text that does not read gives a newcomer's progress.
std::string PuzzleProgressText(const PuzzleProgress& progress);
PuzzleProgress ReadPuzzleProgress(std::string_view text);

// The next puzzle: of those of the theme ("" any), one not solved yet whose
// rating is nearest the player's, the current one (an index, or -1) left out
// while there is another. When all of the theme are solved, the nearest of
// them again. -1 when the theme has none.
int ChooseNextPuzzle(std::span<const Puzzle> puzzles, const PuzzleProgress& progress, std::string_view theme,
                     int current);

// One puzzle being solved.
class PuzzleSolving {
public:
    explicit PuzzleSolving(const Puzzle& puzzle);

    enum class Answer : std::uint8_t {
        Wrong,    // not the solution's move: refused, nothing changed
        Right,    // played; the defender's reply is due (PlayDefence)
        Solved,   // played, and the solution is complete
        Ignored,  // not the solver's turn, or the puzzle is over
    };
    // The solver's move m, a legal move of Shown().
    Answer Try(const Move& m);
    // Whether the defender's reply is the next move, and plays it.
    bool DefenceDue() const;
    Move PlayDefence();
    // The solver's next move of the solution (for a hint); only while the
    // solver is to move.
    const Move& Expected() const;
    void TakeHint() { hinted_ = true; }

    bool Solved() const { return played_ == static_cast<int>(puzzle_.Solution.size()); }
    // Whether the player has made a wrong move or taken a hint: a solve that
    // does not count as one.
    bool Stumbled() const { return wrong_ > 0 || hinted_; }
    int WrongMoves() const { return wrong_; }
    // 0 White, 1 Black: the side the player plays.
    std::uint8_t Solver() const { return solver_; }
    const Puzzle& Of() const { return puzzle_; }

    // The moves played so far; the position after any number of them (the
    // whole line can be stepped through once solved).
    int Played() const { return played_; }
    const Position& After(int plies) const { return positions_[static_cast<std::size_t>(plies)]; }
    const Position& Shown() const { return After(played_); }
    // The legal moves of Shown(), in the generator's order.
    std::span<const Move> LegalMoves() const { return legal_; }

private:
    void FindLegalMoves();

    Puzzle puzzle_;
    std::vector<Position> positions_;
    std::vector<Move> legal_;
    int played_ = 0;
    int wrong_ = 0;
    bool hinted_ = false;
    std::uint8_t solver_ = 0;
};

}  // namespace korvel

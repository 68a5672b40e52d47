// Endings every player must know, practised against the endgame tables:
// the player plays the side that wins (or holds the draw), the program the
// tables' best defence, and after each of the player's moves the tables say
// whether it keeps the result and how many moves the win still takes. The
// draw rules count as in a game (draws.h): three kings against a lone king
// must win within 15 moves, and a win the rules would end first is a draw.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/pieces_and_moves.h"
#include "engine/position.h"
#include "game/draws.h"
#include "game/tableverdict.h"

namespace korvel::tables {
class TableSet;
}

namespace korvel {

enum class EndingGoal : std::uint8_t { Win, Draw };

struct Ending {
    const char* Key;  // what a window names it by
    const char* Fen;  // the side to move is the player's
    EndingGoal Goal;
};

// From the simplest up; none has more than four pieces, so the tables the
// program always has decide them all.
constexpr Ending Endings[] = {
    {"two-kings-catch-one", "W:WKf4,Kc5:BKg1", EndingGoal::Win},
    {"two-kings-cannot", "B:WKc1,Ke1:BKh8", EndingGoal::Draw},
    {"king-and-man-crown", "W:WKf8,f6:BKa1", EndingGoal::Win},
    {"king-and-man-held", "B:Wc5,Kh2:BKa1", EndingGoal::Draw},
    {"three-kings-take-the-road", "W:WKg3,Kc1,Kh2:BKa5", EndingGoal::Win},
    {"three-kings-petrov", "W:WKa1,Kc3,Kf8:BKh6", EndingGoal::Win},
    {"three-kings-from-the-corner", "W:WKh6,Kb4,Ka5:BKb8", EndingGoal::Win},
    {"main-road-held", "B:WKc1,Ke1,Kg1:BKb2", EndingGoal::Draw},
    {"two-kings-and-man", "W:WKe7,Kf4,d6:BKc1", EndingGoal::Win},
    {"two-kings-against-king-and-man", "W:WKf4,Kg5:BKh6,b6", EndingGoal::Win},
    {"fifteen-moves", "W:WKh6,Kf2,e1:BKa3", EndingGoal::Win},
};

// The 33-character position string of an ending.
std::string EndingPosition(const Ending& ending);

// What the tables say after a move, for the player.
struct EndingJudgement {
    bool Kept = false;  // the goal still stands
    // The player's result from here under best play, with the draw rules
    // counted: a win in Moves moves, a draw, or a loss.
    tables::Verdict ForPlayer = tables::Verdict::Draw;
    int Moves = 0;
};

class EndingPractice {
public:
    // Nothing practises without tables of the ending's pieces: Ready() is
    // false then.
    EndingPractice(const tables::TableSet* tables, const Ending& ending);

    bool Ready() const { return ready_; }
    const Ending& Of() const { return ending_; }
    std::uint8_t Player() const { return player_; }
    const Position& Shown() const { return shown_; }
    std::span<const Move> LegalMoves() const { return legal_; }
    // The game on the board has ended: a side without a move, or a draw by
    // the rules.
    bool Over() const;
    // How it stands for the player now.
    EndingJudgement Standing() const;
    // The stronger side's moves left under the 15-move rule, while three or
    // more kings face a lone king; none otherwise.
    std::optional<int> FifteenMovesLeft() const;

    // The player's move m (a legal move of Shown(), the player's turn):
    // played, then judged.
    EndingJudgement Play(const Move& m);
    // The tables' best move for the side to move (the player's hint): the
    // quickest win, else a draw, else the longest loss.
    std::optional<Move> BestMove() const;
    // The tables' best defence, played: the longest loss, else a draw, else
    // the quickest win. None when it is not the program's turn or the game
    // is over.
    std::optional<Move> Defend();

private:
    // The verdict for the side to move after m from position, the game so far
    // being watch.
    std::optional<TableVerdict> VerdictAfter(const DrawWatch& watch, const Move& m) const;
    std::optional<TableVerdict> VerdictNow(const DrawWatch& watch, const Position& position) const;
    void Apply(const Move& m);
    void FindLegalMoves();

    const tables::TableSet* tables_;
    Ending ending_;
    bool ready_ = false;
    std::uint8_t player_ = 0;
    Position shown_{};
    DrawWatch watch_;
    std::vector<Move> legal_;
};

}  // namespace korvel

// The draw rules of the Russian draughts federation, and the result of a game
// judged by all the rules of its end.
//
// A game is drawn when, after a ply:
// - the position (pieces and side to move) stands for the third time;
// - for 15 moves of each side (30 plies) only kings moved and nothing was
//   captured;
// - three or more kings (and no man) face a lone king, and the stronger side
//   has made 15 moves since that balance arose without taking it;
// - both sides have kings, 4 or 5 pieces stand on the board, and for 30
//   moves of each side nothing was captured and no man was crowned; 60 moves
//   with 6 or 7 pieces.
// "Moves" are moves of each side, so 15 moves are 30 plies. Counting starts
// with the game's first position: what came before a set-up position is
// unknown. A count past its limit stays past it until a capture, a man's move
// or a crowning starts it again: a game played on with the rules off is judged
// as it stands, not by when a limit was passed.
//
// The rules follow from the moves, so the counters are recomputed from the
// record whenever they are needed: taking moves back and cutting the record
// can never leave them wrong.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pieces_and_moves.h"
#include "files/record.h"
#include "notation/gamedata.h"
#include "notation/result.h"
#include "search/game_path.h"

namespace korvel {

// The counters of the draw rules along one game, fed ply by ply. Works on
// position strings alone and never touches the engine's board.
class DrawWatch {
public:
    // The game's first position (a 33-character position string).
    explicit DrawWatch(std::string_view start);
    // Plays m, a legal move of the last position.
    void Play(const Move& m);
    // The rule by which the game stands drawn now, or None.
    EndReason Draw() const;
    // The position reached.
    const std::string& Position() const { return position_; }
    // What a search from the position reached needs of the game: the
    // positions since the last irreversible move before it, and the
    // counters; rulesOn false when the game plays without the draw rules.
    void FillGamePath(GamePath& path, bool rulesOn) const;

private:
    std::string position_;
    // Positions since the last man's move or capture, this one last: nothing
    // before such a move can ever stand again.
    std::vector<std::string> reversible_;
    int kingPlies_ = 0;        // plies in a row that moved a king and took nothing
    int pliesUnchanged_ = 0;   // plies since the last capture or crowning
    bool lonelyKing_ = false;  // three or more kings against a lone king now
    int strongerMoves_ = 0;    // the stronger side's moves since that balance arose
};

// The draw rule record stands drawn by after `plies` plies, or None.
EndReason DrawInRecord(const GameRecord& record, std::int32_t plies);
// The game before the position after `plies` plies of record, for a search
// from that position.
void FillGamePathFromRecord(const GameRecord& record, std::int32_t plies, bool rulesOn, GamePath& path);

// How a game ends, given what it was given and how its last position stands.
// A side to move without a legal move has lost, whatever was given; a result
// the players gave (a resignation, an agreement, a file's word) stands next,
// except that a draw a file gives without a reason takes the rule's reason;
// then the draw rules, when `draw` names one. Results the rules made earlier
// are judged afresh, not taken as given.
GameOutcome JudgeResult(const GameOutcome& given, bool sideToMoveHasMove, std::uint8_t sideToMove, EndReason draw);

// The result of a whole game as a reader returns it (its moves already
// checked), with the draw rules or without. Works on values alone, on any
// thread.
GameOutcome FinalResult(const GameFile& game, bool drawRules = true);

}  // namespace korvel

// What a game tells whoever shows it.
//
// The game changes its own position, record and clocks and then tells the
// view what changed; the view reads them back from the game to draw. Calls
// come in the order the changes happen, each at most once per change, all on
// the thread the game lives on. The game's searches run on a thread of their
// own and reach that thread through PostToGame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/pieces_and_moves.h"
#include "notation/result.h"
#include "search/think.h"

namespace korvel {

// The searches a game runs for its players.
enum class SearchTask : std::uint8_t { ComputerMove, Analysis, Hint, DrawOffer };

// How a search of the game ended, once the game has acted on it.
struct SearchOutcome {
    SearchTask Task = SearchTask::Analysis;
    // A move was found (the root had a legal move): the computer's move,
    // played by now if the game still stood where it was asked, or the hint.
    bool Found = false;
    Move BestMove{};
    // DrawOffer: the computer took the draw (the game has ended drawn).
    bool DrawAccepted = false;
};

class GameView {
public:
    virtual ~GameView() = default;

    // A new or opened game stands on the board: the view starts afresh
    // (board turned to the player, no selection, the move list of the whole
    // record with the shown ply current, the players' names).
    virtual void GameStarted() {}
    // The position shown changed: a move was played or another ply of the
    // record is shown. Any selection on the board is void.
    virtual void PositionChanged() {}
    // The move list keeps the lines of plies 1..plies and drops the rest.
    virtual void MoveListCut(std::int32_t plies) { (void)plies; }
    // A line for the next ply goes to the end of the move list.
    virtual void MoveListAdded(const std::string& line) { (void)line; }
    // The line of this ply (0: the heading) is the current one.
    virtual void MoveListCurrent(std::int32_t ply) { (void)ply; }
    // A variation is entered or left, or another of its steps is shown
    // (GameFlow::Variation); PositionChanged comes too.
    virtual void VariationChanged() {}
    // WhiteClock and BlackClock have new values to show.
    virtual void ClocksChanged() {}
    // The clock of ClockSide starts or stops running: its ticks should come
    // (ChargeClock through GameFlow::ClockTick) or stop.
    virtual void ClockRunning(bool running) { (void)running; }
    // The computer's turns are given or taken: ComputerToMove should be
    // asked from time to time, or not.
    virtual void ComputerTurns(bool running) { (void)running; }
    // Whether the record can be stepped back or forward may have changed.
    virtual void RecordStepsChanged() {}
    // The game has come to its end on the board: a side without a move, a
    // draw by the rules, a resignation or an agreed draw (result).
    virtual void GameEnded(const GameOutcome& result) { (void)result; }
    // A game opened, or started from a position, stands where it had ended
    // (result): told instead of GameEnded, as news of the game shown
    // rather than an end that just came. By default as GameEnded.
    virtual void OpenedGameEnded(const GameOutcome& result) { GameEnded(result); }
    // The game in progress could not be kept on disk for the case of a crash
    // (problem says why, as a file error's text); play goes on. Told once
    // until a later write succeeds.
    virtual void RecoveryFailed(const std::string& problem) { (void)problem; }

    // Runs task later on the game's thread, tasks in the order they were
    // handed over, never inside this call. Called from a search thread,
    // so it must be safe from any thread. Tasks still waiting when the game
    // is gone must not run.
    virtual void PostToGame(std::function<void()> task) = 0;
    // A new best line of the running search, in the order found.
    virtual void SearchLine(const SearchReport& report) { (void)report; }
    // The search has ended (by its limits or by Stop) and the game has
    // acted on it; no more lines come. A search cancelled by a new or opened
    // game, a take-back or the end of the program never ends this way.
    virtual void SearchEnded(const SearchOutcome& outcome) { (void)outcome; }
    // The analysis left its position for the one now shown: its lines so far
    // are of another position, and a new analysis of this one has started
    // (no SearchEnded comes for the old one). Its lines come after this.
    // Also when it starts anew where it stands with another number of lines
    // (GameFlow::SetAnalysisLines).
    virtual void AnalysisMoved() {}

    // The analysis of the game (GameFlow::StartReview) has searched done of
    // its total positions.
    virtual void ReviewProgress(int done, int total) {
        (void)done;
        (void)total;
    }
    // The review (GameFlow::Review) learnt of this ply (1-based); 0: it
    // changed as a whole (cut with the record, or dropped), to be read anew.
    // A new or opened game brings its own review with GameStarted.
    virtual void ReviewChanged(std::int32_t ply) { (void)ply; }
    // The analysis has ended, every ply analysed or, stopped, not all of
    // them. One cancelled by a new or opened game or the end of the program
    // never ends this way.
    virtual void ReviewEnded(bool stopped) { (void)stopped; }
};

}  // namespace korvel

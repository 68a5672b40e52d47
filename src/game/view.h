// What a game tells whoever shows it.
//
// The game changes the process-wide position, record and clocks itself and
// then tells the view what changed; the view reads them back to draw. Calls
// come in the order the changes happen, each at most once per change.
#pragma once

#include <cstdint>
#include <string>

#include "text/result.h"

namespace korvel {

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
    // draw by the rules, a resignation or an agreed draw (GameResult).
    virtual void GameEnded(const tresult& result) { (void)result; }
    // The game in progress could not be kept on disk for the case of a crash
    // (problem says why, as a file error's text); play goes on. Told once
    // until a later write succeeds.
    virtual void RecoveryFailed(const std::string& problem) { (void)problem; }
};

}  // namespace korvel

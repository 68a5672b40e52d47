// The player's move as it is entered on the board: a piece of the side to
// move is selected, then one of the squares its legal moves reach.
//
// Only moves of ply 0's list are ever offered, so nothing entered here can be
// illegal. Each target keeps its own copy of the move: a search reorders the
// ply-0 list while a selection stands, and the click afterwards must still
// play the move that was offered.
#pragma once

#include <array>
#include <cstdint>

#include "engine/vars.h"

namespace korvel {

class MoveInput {
public:
    static constexpr int MaxTargets = MaxMovesPerPly;

    // What a click on a square comes to.
    enum class Click : std::uint8_t {
        Ignored,   // not the player's turn, or nothing is selected
        Select,    // a piece of the side to move is to be selected (Select)
        NoTarget,  // a piece is selected and the square is none of its targets
        Move,      // the move to play
    };

    // Selects the piece on cell with the moves of ply 0's list that start
    // there.
    void Select(std::uint8_t cell);
    void Clear();
    // What a click on cell means while the side to move is the player's;
    // for Click::Move, move receives the move to play. Changes nothing.
    Click ClickOn(std::uint8_t cell, tmove& move) const;
    // The target a click on cell plays: of several moves there, the first
    // of those taking the most pieces; 0 when cell is no target.
    int ChooseTarget(std::uint8_t cell) const;

    std::uint8_t SelectedFrom = 0;
    int TargetCount = 0;
    // Entries 1..TargetCount.
    std::array<std::uint8_t, MaxTargets + 1> TargetCells{};
    std::array<int, MaxTargets + 1> TargetMoves{};  // index in MoveList when selected
    std::array<tmove, MaxTargets + 1> TargetMoveCopies{};
};

}  // namespace korvel

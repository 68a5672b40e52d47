#include "game/moveinput.h"

namespace korvel {

namespace {

bool BelongsToSideToMove(std::uint8_t piece) {
    return (piece & (SideToMove == 0 ? WhiteBit : BlackBit)) != 0;
}

}  // namespace

void MoveInput::Select(std::uint8_t cell) {
    SelectedFrom = cell;
    TargetCount = 0;
    for (int i = 1; i <= MoveListEnd[0]; ++i) {
        const tmove& m = MoveList[i];
        if (m.From != cell || TargetCount == MaxTargets) continue;
        ++TargetCount;
        TargetCells[TargetCount] = m.To;
        TargetMoves[TargetCount] = i;
        TargetMoveCopies[TargetCount] = m;
    }
}

void MoveInput::Clear() {
    SelectedFrom = 0;
    TargetCount = 0;
}

MoveInput::Click MoveInput::ClickOn(std::uint8_t cell, tmove& move) const {
    // Another own piece is selected in place of the first; the selected
    // piece itself may be the target of a king's capture round the board.
    if (cell != SelectedFrom && BelongsToSideToMove(Board[cell])) return Click::Select;
    if (SelectedFrom == 0) return Click::Ignored;
    const int n = ChooseTarget(cell);
    if (n == 0) return Click::NoTarget;
    move = TargetMoveCopies[n];
    return Click::Move;
}

int MoveInput::ChooseTarget(std::uint8_t cell) const {
    int chosen = 0;
    for (int n = 1; n <= TargetCount; ++n) {
        if (TargetCells[n] != cell) continue;
        if (chosen == 0 ||
            TargetMoveCopies[n].CaptureCount > TargetMoveCopies[chosen].CaptureCount)
            chosen = n;
    }
    return chosen;
}

}  // namespace korvel

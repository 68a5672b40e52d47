// The board in the main window: what it shows (the position, the last move,
// the selection and its targets, the pieces a capture takes, a pinned route,
// a hint) and what a click, a drag or the mouse over a square means.
#include <QAction>
#include <QSettings>
#include <algorithm>

#include "engine/position.h"
#include "game/movepath.h"
#include "ui/boardview.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"
#include "ui/platform.h"

namespace korvel {

namespace {

constexpr const char* BoardTurnedKey = "board/turned";
constexpr const char* CoordinatesKey = "view/coordinates";

constexpr std::uint64_t Bit(std::uint8_t cell) { return std::uint64_t{1} << cell; }

}  // namespace

std::uint8_t MainWindow::PieceShown(std::uint8_t cell) const {
    if (setUp_) return game_.Shown().Board[cell] == OffBoard ? OffBoard : setUp_->PieceOn(cell);
    return game_.Shown().Board[cell];
}

void MainWindow::RedrawBoard() {
    // The set-up position's verdict in the title follows every change.
    if (setUp_) ShowWindowTitle();
    BoardPicture picture;
    for (std::uint8_t cell : PlayableCells) picture.Pieces[cell] = PieceShown(cell);
    picture.WhiteAtBottom = whiteAtBottom_;
    picture.Coordinates = commands_->Coordinates->isChecked();
    if (game_.Record().Ply() > 0 && !setUp_) {
        const Move& last = game_.Record()[game_.Record().Ply() - 1].NextMove;
        picture.LastFrom = last.From;
        picture.LastTo = last.To;
    }
    picture.Selected = input_.SelectedFrom;
    for (int n = 1; n <= input_.TargetCount; ++n)
        if (input_.TargetCells[n] != input_.SelectedFrom) picture.Targets |= Bit(input_.TargetCells[n]);
    for (int k = 0; k < input_.PinnedCount; ++k) picture.Pins |= Bit(input_.PinnedCells[k]);
    picture.Captures = captureMarks_;
    picture.HintFrom = hintFrom_;
    picture.HintTo = hintTo_;
    board_->SetPicture(picture);
    ShowMaterial(picture.Pieces.data());
}

void MainWindow::ClearSelection() {
    input_.ClearPins();
    captureMarks_ = 0;
    input_.Clear();
    RedrawBoard();
}

void MainWindow::ShowCapturePath(std::uint8_t cell) {
    if (input_.SelectedFrom == 0 || cell == hoverCell_) return;
    hoverCell_ = cell;
    captureMarks_ = 0;
    if (const int n = input_.ChooseTarget(cell); n != 0) {
        const Move& m = input_.TargetMoveCopies[static_cast<std::size_t>(n)];
        for (int k = 0; k < m.CaptureCount; ++k) captureMarks_ |= Bit(m.Captured[k]);
    }
    RedrawBoard();
}

// The landings pinned so far and the pieces the routes still possible take.
void MainWindow::ShowPins() {
    captureMarks_ = input_.PinnedCount == 0 ? 0 : input_.CandidateCaptures();
    RedrawBoard();
}

void MainWindow::HideHint() {
    hintFrom_ = 0;
    hintTo_ = 0;
}

void MainWindow::SquareHovered(std::uint8_t cell) {
    if (!game_.Settings().ComputerPlaysSide(game_.Shown().SideToMove)) ShowCapturePath(cell);
}

void MainWindow::SquareClicked(std::uint8_t cell) {
    if (setUp_) {
        setUp_->Cycle(cell);
        RedrawBoard();
        return;
    }
    // Where the game ended nothing more is played; earlier plies may be.
    if (game_.Thinking() || game_.Reviewing() || game_.Settings().ComputerPlaysSide(game_.Shown().SideToMove) ||
        game_.ShowsEnd())
        return;
    Move m{};
    const MoveInput::Click click = input_.ClickOn(game_.Shown(), cell, m);
    ShowPins();
    switch (click) {
        case MoveInput::Click::Ignored: return;
        case MoveInput::Click::Select:
            ClearSelection();
            input_.Select(game_.Shown(), game_.LegalMoves(), cell);
            RedrawBoard();
            return;
        case MoveInput::Click::NoTarget: Beep(); return;
        case MoveInput::Click::Pinned: return;  // the marks show the route so far
        case MoveInput::Click::Move: RunHandler([this, &m] { PlayPlayersMove(m); }); return;
    }
}

// A piece dragged to a square is the piece's square clicked, then that
// square: the same rules decide. Setting up, the piece simply moves there.
void MainWindow::PieceDragged(std::uint8_t from, std::uint8_t to) {
    if (setUp_) {
        if (setUp_->Move(from, to)) RedrawBoard();
        return;
    }
    if (game_.Thinking() || game_.Settings().ComputerPlaysSide(game_.Shown().SideToMove) || game_.ShowsEnd()) return;
    if (input_.SelectedFrom != from) SquareClicked(from);
    if (input_.SelectedFrom != from) return;
    // The piece already stands where it was dropped: no need to show it go.
    dropping_ = true;
    SquareClicked(to);
    dropping_ = false;
}

void MainWindow::TurnBoard() {
    HideHint();
    whiteAtBottom_ = !whiteAtBottom_;
    QSettings().setValue(BoardTurnedKey, !QSettings().value(BoardTurnedKey).toBool());
    RedrawBoard();
}

void MainWindow::SetCoordinates(bool shown) {
    QSettings().setValue(CoordinatesKey, shown);
    RedrawBoard();
}

// A new game on the board: the board turned to the player, no selection.
void MainWindow::ResetBoardView() {
    // The player's side at the bottom, unless the player likes it turned.
    const bool turned = QSettings().value(BoardTurnedKey).toBool();
    whiteAtBottom_ = (game_.Settings().Computer == ComputerSide::White) == turned;
    hoverCell_ = 0;
    ClearSelection();
}

}  // namespace korvel

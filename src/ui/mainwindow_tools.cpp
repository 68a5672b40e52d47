// The player's tools at the main window: setting up a position, FEN and
// whole games through the clipboard, and a hint.
#include <QAction>
#include <QApplication>
#include <QClipboard>

#include "engine/position.h"
#include "files/gamefile.h"
#include "notation/fen.h"
#include "ui/analysispanel.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"
#include "ui/platform.h"

namespace korvel {

// ---------------------------------------------------------------------------
// Setting up a position

void MainWindow::SetUpCommand() {
    Commands& c = *commands_;
    if (setUp_) {
        LeaveSetUp(true);
        return;
    }
    if (game_.Thinking()) {
        c.SetUp->setChecked(false);
        return;
    }
    // The computer waits, nothing else touches the game meanwhile, and the
    // time spent setting up is nobody's.
    computerTurnTimer_.stop();
    game_.HoldClock();
    ClearSelection();
    HideHint();
    setUp_.emplace(PositionToString(game_.Shown()));
    SetGuardedControlsEnabled(false);
    for (QAction* action :
         {c.ClearBoard, c.InitialPosition, c.WhiteToMove, c.BlackToMove, c.PlayFromHere, c.CancelSetUp})
        action->setEnabled(true);
    for (QAction* action : {c.CopyGame, c.PasteGame, c.PasteFen, c.Hint, c.TakeBack}) action->setEnabled(false);
    c.SetUp->setChecked(true);
    RedrawBoard();
    ShowWindowTitle();
}

void MainWindow::LeaveSetUp(bool startGame) {
    Commands& c = *commands_;
    if (!setUp_) return;
    if (startGame) {
        bool started = false;
        RunHandler([this, &started] {
            const PositionCheck check = game_.StartFromPosition(setUp_->Position());
            if (!check.Ok()) {
                ShowErrorBox(PositionProblemText(check));
                return;
            }
            started = true;
        });
        // A position that cannot be played stays on the board to be mended.
        if (!started) {
            c.SetUp->setChecked(true);
            return;
        }
    }
    setUp_.reset();
    c.SetUp->setChecked(false);
    for (QAction* action :
         {c.ClearBoard, c.InitialPosition, c.WhiteToMove, c.BlackToMove, c.PlayFromHere, c.CancelSetUp})
        action->setEnabled(false);
    for (QAction* action : {c.CopyGame, c.PasteGame, c.PasteFen, c.Hint}) action->setEnabled(true);
    SetGuardedControlsEnabled(true);
    RedrawBoard();
    ShowWindowTitle();
    if (!startGame) game_.ResumeClock();
    computerTurnTimer_.start();
}

QString MainWindow::PositionProblemText(const PositionCheck& check) const {
    const QString detail = QString::fromStdString(check.Detail);
    switch (check.Fault) {
        case PositionFault::None: return {};
        case PositionFault::Length: return tr("В позиции должно быть 33 знака, а здесь %1").arg(detail);
        case PositionFault::Letter: return tr("%1-й знак позиции не обозначает ни шашку, ни пустое поле").arg(detail);
        case PositionFault::WhiteManOnLastRow:
            return tr("Белая простая на %1 стоит на последней горизонтали").arg(detail);
        case PositionFault::BlackManOnLastRow:
            return tr("Чёрная простая на %1 стоит на последней горизонтали").arg(detail);
        case PositionFault::SideToMove: return tr("Не указано, чей ход");
        case PositionFault::TooManyWhite: return tr("У белых %n шашек, а можно не больше 12", nullptr, detail.toInt());
        case PositionFault::TooManyBlack: return tr("У чёрных %n шашек, а можно не больше 12", nullptr, detail.toInt());
        case PositionFault::NoPieces: return tr("На доске нет ни одной шашки");
        case PositionFault::WhiteHasNoMove: return tr("У белых нет хода в этой позиции");
        case PositionFault::BlackHasNoMove: return tr("У чёрных нет хода в этой позиции");
        case PositionFault::TooManyMoves:
            return tr("В этой позиции %n ходов — больше, чем может учесть программа", nullptr, detail.toInt());
    }
    return QString::fromStdString(check.Problem);
}

// ---------------------------------------------------------------------------
// The clipboard

void MainWindow::CopyFen() { QApplication::clipboard()->setText(QString::fromStdString(game_.ShownFen())); }

void MainWindow::PasteFen() {
    if (game_.Thinking() || setUp_) return;
    const FenRead fen = ReadFen(QApplication::clipboard()->text().toStdString());
    if (!fen.Ok()) {
        const QString detail = QString::fromStdString(fen.Detail);
        QString text;
        switch (fen.Fault) {
            case FenFault::SideToMove: text = tr("FEN должен начинаться с W или B — чей ход"); break;
            case FenFault::Square: text = tr("«%1» — не поле доски").arg(detail); break;
            case FenFault::Range: text = tr("Диапазон «%1» идёт в обратную сторону").arg(detail); break;
            case FenFault::Twice: text = tr("Поле %1 названо дважды").arg(detail); break;
            case FenFault::NoSquares: text = tr("в нём нет списка полей белых (W) или чёрных (B)"); break;
            case FenFault::None: break;
        }
        ShowErrorBox(tr("Это не позиция FEN: %1").arg(text));
        return;
    }
    const PositionCheck check = game_.StartFromPosition(fen.Position);
    if (!check.Ok()) ShowErrorBox(PositionProblemText(check));
}

void MainWindow::CopyGame() { QApplication::clipboard()->setText(QString::fromStdString(game_.GamePdnText())); }

void MainWindow::PasteGame() {
    if (game_.Thinking() || setUp_) return;
    const GameFileRead read = ReadGameText(QApplication::clipboard()->text().toStdString());
    if (!read.Ok) {
        const QString problem = QString::fromStdString(read.Problem);
        ShowErrorBox(read.Line > 0 ? tr("Вставленная партия, строка %1: %2").arg(read.Line).arg(problem)
                                   : tr("Вставленная партия: %1").arg(problem));
        return;
    }
    game_.OpenGame(read.Game);
    analysis_->Clear();
}

// ---------------------------------------------------------------------------
// A hint

void MainWindow::AskHint() {
    if (setUp_ || !game_.CanHint()) {
        Beep();
        return;
    }
    HideHint();
    RedrawBoard();
    analysis_->Clear();
    // The end of the search shows the move.
    RunGuardedSearch([this] { return game_.StartHint(); });
}

}  // namespace korvel

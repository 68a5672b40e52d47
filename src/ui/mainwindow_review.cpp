// The analysis of the whole game at the main window: the command and its
// strength, the dock with its progress, graph and summary, the marks in the
// move list and the better move on the board.
#include <QAction>
#include <QDockWidget>
#include <QProgressBar>
#include <QToolButton>

#include "files/record.h"
#include "ui/boardview.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"
#include "ui/movelistview.h"
#include "ui/movemarks.h"
#include "ui/platform.h"
#include "ui/reviewgraph.h"
#include "ui/reviewpanel.h"
#include "ui/reviewstrength.h"

namespace korvel {

void MainWindow::CreateReviewParts() {
    reviewPanel_ = new ReviewPanel;
    reviewDock_ = new QDockWidget(this);
    reviewDock_->setObjectName("ReviewDock");
    reviewDock_->setWidget(reviewPanel_);
    reviewDock_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                             QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::RightDockWidgetArea, reviewDock_);
    reviewDock_->hide();
    const auto title = [this] { reviewDock_->setWindowTitle(tr("Анализ партии")); };
    title();
    connect(reviewPanel_, &ReviewPanel::Retranslated, this, title);
    moveList_->setItemDelegate(new MoveMarkDelegate(moveList_));

    connect(reviewPanel_, &ReviewPanel::StopClicked, this, [this] { game_.StopReview(); });
    connect(reviewPanel_->Graph(), &ReviewGraph::PlyClicked, this,
            [this](std::int32_t ply) { RunHandler([this, ply] { ShowRecordedPly(ply); }); });
    const Commands& c = *commands_;
    connect(c.AnalyseGame, &QAction::triggered, this, [this] { RunHandler([this] { AnalyseGame(); }); });
    connect(c.ReviewStrength, &QAction::triggered, this, [this] { RunHandler([this] { ChooseReviewStrength(); }); });
}

void MainWindow::AnalyseGame() {
    if (game_.Reviewing()) return;
    if (setUp_) LeaveSetUp(false);
    if (game_.Record().Length() == 0) {
        ShowMessage(tr("В партии ещё нет ходов"));
        return;
    }
    if (game_.Thinking()) return;
    reviewDock_->show();
    reviewDock_->raise();
    if (!game_.StartReview(SavedReviewStrength())) return;
    // The record stays as it is while it is analysed: no move, no search;
    // stepping through it and the marks coming in may be watched meanwhile.
    computerTurnTimer_.stop();
    Commands& c = *commands_;
    for (QAction* action : {c.AnalyseGame, c.Analyse, c.ComputerMove, c.Hint, c.Resign, c.OfferDraw})
        action->setEnabled(false);
    reviewPanel_->SetRunning(true);
    reviewPanel_->SetProgress(0, game_.Record().Length());
}

void MainWindow::ChooseReviewStrength() {
    ReviewStrengthDialog dialog(this);
    dialog.Show(SavedReviewStrength());
    if (dialog.exec() == QDialog::Accepted) SaveReviewStrength(dialog.Chosen());
}

void MainWindow::ShowReview() {
    const GameReview& review = game_.Review();
    for (std::int32_t ply = 1; ply <= moveList_->Plies(); ++ply) {
        const auto k = static_cast<std::size_t>(ply - 1);
        SetPlyMark(*moveList_, ply, k < review.Plies.size() ? review.Plies[k].Mark : MoveMark::None);
    }
    reviewPanel_->ShowReview(review, game_.Record().WhiteMovesFirst());
    // An opened game that carries its analysis shows it at once.
    if (game_.HasReview()) reviewDock_->show();
    if (!game_.Reviewing()) reviewPanel_->SetRunning(false);
    ShowReviewOfShownPly();
    RedrawBoard();
}

void MainWindow::ShowReviewOfShownPly() {
    const GameReview& review = game_.Review();
    const std::int32_t ply = game_.Record().Ply();
    const Move played = ply > 0 ? game_.Record()[ply - 1].NextMove : Move{};
    reviewPanel_->ShowPly(ply, played);
    // The better move is of the record's position, not of a variation's.
    if (setUp_ || game_.Variation() != nullptr || ply < 1 || static_cast<std::size_t>(ply) > review.Plies.size())
        return;
    const PlyReview& shown = review.Plies[static_cast<std::size_t>(ply - 1)];
    // The better move, where the move played was not the engine's own.
    if (!shown.Analysed || shown.Best.From == 0) return;
    if (shown.Best.From == played.From && shown.Best.To == played.To) return;
    hintFrom_ = shown.Best.From;
    hintTo_ = shown.Best.To;
}

void MainWindow::ReviewProgress(int done, int total) { reviewPanel_->SetProgress(done, total); }

void MainWindow::ReviewChanged(std::int32_t ply) {
    if (ply == 0) {
        HideHint();
        ShowReview();
        return;
    }
    const GameReview& review = game_.Review();
    if (static_cast<std::size_t>(ply) <= review.Plies.size())
        SetPlyMark(*moveList_, ply, review.Plies[static_cast<std::size_t>(ply - 1)].Mark);
    reviewPanel_->ShowReview(review, game_.Record().WhiteMovesFirst());
    if (ply == game_.Record().Ply()) {
        ShowReviewOfShownPly();
        RedrawBoard();
    }
}

void MainWindow::ReviewEnded(bool stopped) {
    (void)stopped;  // what was learnt is shown either way
    reviewPanel_->SetRunning(false);
    SetGuardedControlsEnabled(!searchGuarded_);
    computerTurnTimer_.start();
    ShowReview();
}

}  // namespace korvel

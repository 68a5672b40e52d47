// The opening explorer in its dock: made hidden, its games read the first
// time it is shown, and kept on the position the board shows while it is.
#include <QDockWidget>
#include <QFileInfo>
#include <QStatusBar>

#include <algorithm>

#include "engine/move.h"
#include "files/record_opening.h"
#include "game/movelist.h"
#include "ui/language.h"
#include "ui/mainwindow.h"
#include "ui/openingexplorer.h"
#include "ui/platform.h"

namespace korvel {

namespace {

constexpr int ExplorerWidth = 460;

}  // namespace

void MainWindow::CreateExplorerDock() {
    explorer_ = new OpeningExplorer;
    explorerDock_ = new QDockWidget(this);
    explorerDock_->setObjectName("ExplorerDock");
    explorerDock_->setWidget(explorer_);
    explorerDock_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                               QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::RightDockWidgetArea, explorerDock_);
    explorerDock_->hide();
    explorerDock_->setWindowTitle(tr("Дебюты"));
    connect(explorerDock_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible) RunHandler([this] { ShowExplorerPosition(); });
    });
    connect(explorer_, &OpeningExplorer::MoveChosen, this,
            [this](const Move& m) { RunHandler([this, m] { ExplorerMoveChosen(m); }); });
}

void MainWindow::ShowExplorerDock() {
    const bool first = !explorer_->Loaded();
    explorerDock_->show();
    explorerDock_->raise();
    // Wide enough the first time for the numbers and a name beside them.
    if (first && !explorerDock_->isFloating())
        resizeDocks({explorerDock_}, {std::max(explorerDock_->width(), ExplorerWidth)}, Qt::Horizontal);
}

void MainWindow::ShowExplorerPosition() {
    // A closed explorer reads nothing: neither the games nor the position.
    if (explorerDock_ == nullptr || !explorerDock_->isVisible() || !gameShown_) return;
    if (!explorer_->Loaded()) {
        explorer_->SetShippedGames(game_.Folders().Data + "/" + ShippedGamesFile);
        const QString root = QString::fromStdString(game_.Folders().GamesFolderRoot());
        explorer_->SetGamesFolder(QFileInfo(root + "/games").isDir() ? root + "/games" : root);
        explorer_->Load();
    }
    const std::string name = ShownOpeningName(game_.Record(), CurrentLanguage() == "ru");
    explorer_->ShowPosition(game_.Shown(), &game_.Grown(), QString::fromStdString(name));
}

void MainWindow::ExplorerMoveChosen(const Move& m) {
    const GameRecord& record = game_.Record();
    // The game's own next move is shown as the move list shows it.
    if (record.Ply() < record.Length() && SameMove(record[record.Ply()].NextMove, m)) {
        ShowRecordedPly(record.Ply() + 1);
        return;
    }
    // Any other is played where a click on the board would play it, but
    // only at the end of the game: a click in the explorer should not cut
    // off the moves after it.
    const bool playable = !setUp_ && record.Ply() == record.Length() && !game_.Thinking() && !game_.Reviewing() &&
                          !game_.Settings().ComputerPlaysSide(game_.Shown().SideToMove) && !game_.ShowsEnd();
    if (playable) {
        ClearSelection();
        RunHandler([this, m] { game_.ApplyMove(m); });
        return;
    }
    // Elsewhere the move is shown on the board as a hint is, and why it
    // was not played is said.
    hintFrom_ = m.From;
    hintTo_ = m.To;
    RedrawBoard();
    const QString move = QString::fromStdString(ScreenMoveText(m));
    statusBar()->showMessage(record.Ply() < record.Length()
                                 ? tr("Ход %1 не сыгран: в партии дальше другой ход").arg(move)
                                 : tr("Ход %1 сейчас сыграть нельзя").arg(move),
                             5000);
}

}  // namespace korvel

// The main window's variations: a move's variations offered in the move
// list's menu (and by a double click), the branch shown under the list with
// the board following it, and the way back to the game.
#include <QAction>
#include <QMenu>
#include <QTableWidget>

#include "game/movelist.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"
#include "ui/movelistview.h"
#include "ui/platform.h"
#include "ui/variationview.h"

namespace korvel {

namespace {

// A variation as its menu names it: its text, or its moves.
QString VariationCaption(const PlyVariation& line) {
    if (!line.Better) return QString::fromStdString(line.Text);
    return QString::fromStdString(ScreenLineText(line.Moves));
}

}  // namespace

void MainWindow::ConnectVariations() {
    moveList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(moveList_, &QWidget::customContextMenuRequested, this, &MainWindow::ShowVariationsMenu);
    connect(moveList_, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        const std::int32_t ply = moveList_->PlyAt(row, column);
        if (ply < 1) return;
        const std::vector<PlyVariation> lines = game_.Variations(ply);
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!lines[i].Moves.empty()) {
                RunHandler([this, ply, i] { game_.EnterVariation(ply, static_cast<int>(i)); });
                return;
            }
    });
    connect(variation_, &VariationView::StepChosen, this,
            [this](std::int32_t step) { RunHandler([this, step] { game_.ShowVariationStep(step); }); });
    connect(variation_, &VariationView::BackClicked, this, [this] { RunHandler([this] { game_.LeaveVariation(); }); });
}

void MainWindow::ShowVariationsMenu(const QPoint& at) {
    const QModelIndex index = moveList_->indexAt(at);
    if (!index.isValid()) return;
    const std::int32_t ply = moveList_->PlyAt(index.row(), index.column());
    if (ply < 1) return;
    const std::vector<PlyVariation> lines = game_.Variations(ply);
    if (lines.empty()) return;
    QMenu menu(this);
    menu.setObjectName("VariationsMenu");
    menu.addSection(tr("Варианты"));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QString caption = VariationCaption(lines[i]);
        if (lines[i].Better) caption = tr("Лучше, по анализу: %1").arg(caption);
        QAction* action = menu.addAction(caption);
        // A text that is no line from here is shown, not stepped into.
        action->setEnabled(!lines[i].Moves.empty() && !game_.Thinking());
        connect(action, &QAction::triggered, this,
                [this, ply, i] { RunHandler([this, ply, i] { game_.EnterVariation(ply, static_cast<int>(i)); }); });
    }
    menu.exec(moveList_->viewport()->mapToGlobal(at));
}

QString MainWindow::NumberedMove(std::int32_t ply) const {
    const std::int32_t slot = ply - 1 + (game_.Record().WhiteMovesFirst() ? 0 : 1);
    const QString number = QString::number(slot / 2 + 1);
    const QString move = QString::fromStdString(ScreenMoveText(game_.Record()[ply - 1].NextMove));
    return slot % 2 == 0 ? number + ". " + move : number + "... " + move;
}

void MainWindow::VariationChanged() {
    const ShownVariation* shown = game_.Variation();
    variation_->Show(shown, shown != nullptr ? NumberedMove(shown->Ply) : QString(), !game_.Record().WhiteMovesFirst());
    UpdateRecordButtons();
}

void MainWindow::StepVariation(int by) {
    const ShownVariation* shown = game_.Variation();
    if (shown == nullptr) return;
    if (shown->Step + by < 0)
        game_.LeaveVariation();
    else
        game_.ShowVariationStep(shown->Step + by);
}

}  // namespace korvel

// The main window's variations: a move's variations offered in the move
// list's menu (and by a double click), the branch shown under the list with
// the board following it, and the way back to the game.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>

#include "engine/move.h"
#include "game/movelist.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"
#include "ui/movelistview.h"
#include "ui/movenotes.h"
#include "ui/platform.h"
#include "ui/variationview.h"

namespace korvel {

namespace {

// What a move from an earlier ply does when the player chose once for
// all: "cut" or "variation"; anything else asks.
constexpr const char* EarlierMoveKey = "game/earliermove";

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
    // Unchecked by the player, a move from an earlier ply keeps the game:
    // the choice that loses nothing.
    connect(commands_->AskEarlierMove, &QAction::triggered, this, [](bool ask) {
        if (ask)
            QSettings().remove(EarlierMoveKey);
        else
            QSettings().setValue(EarlierMoveKey, "variation");
    });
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

void MainWindow::PlayPlayersMove(const Move& m) {
    const GameRecord& record = game_.Record();
    const bool earlier = game_.Variation() == nullptr && !game_.Thinking() && !game_.Reviewing() &&
                         record.Ply() < record.Length() && !SameMove(m, record[record.Ply()].NextMove);
    if (!earlier) return game_.ApplyMove(m);
    QString choice = QSettings().value(EarlierMoveKey).toString();
    if (choice != "cut" && choice != "variation") {
        QMessageBox box(QMessageBox::Question, tr("Ход из прошлой позиции"),
                        tr("В партии здесь сыгран ход %1. Начать с нового хода вариант, сохранив партию, "
                           "или обрезать партию с этого хода?")
                            .arg(NumberedMove(record.Ply() + 1)),
                        QMessageBox::NoButton, this);
        box.setObjectName("EarlierMoveChoice");
        QPushButton* variation = box.addButton(tr("Начать вариант"), QMessageBox::AcceptRole);
        QPushButton* cut = box.addButton(tr("Обрезать партию"), QMessageBox::DestructiveRole);
        box.addButton(QMessageBox::Cancel);
        // Keeping the game loses nothing.
        box.setDefaultButton(variation);
        auto* remember = new QCheckBox(tr("Запомнить выбор"), &box);
        box.setCheckBox(remember);
        box.exec();
        if (box.clickedButton() != variation && box.clickedButton() != cut) return;
        choice = box.clickedButton() == variation ? "variation" : "cut";
        if (remember->isChecked()) {
            QSettings().setValue(EarlierMoveKey, choice);
            ShowEarlierMoveChoice();
        }
    }
    if (choice == "variation")
        game_.StartVariation(m);
    else
        game_.ApplyMove(m);
}

void MainWindow::ShowEarlierMoveChoice() {
    const QString choice = QSettings().value(EarlierMoveKey).toString();
    commands_->AskEarlierMove->setChecked(choice != "cut" && choice != "variation");
}

QString MainWindow::NumberedMove(std::int32_t ply) const {
    const std::int32_t slot = ply - 1 + (game_.Record().WhiteMovesFirst() ? 0 : 1);
    const QString number = QString::number(slot / 2 + 1);
    const QString move = QString::fromStdString(ScreenMoveText(game_.Record()[ply - 1].NextMove));
    return slot % 2 == 0 ? number + ". " + move : number + "... " + move;
}

void MainWindow::VariationChanged() {
    // A variation the player made is a note of its ply from now on.
    ShowMoveNotes(*moveList_, game_.Notes());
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

// The end of a game at the main window: the words for each way a game ends,
// resigning, offering and agreeing a draw, and the draw rules setting.
#include <QAction>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>

#include "ui/commands.h"
#include "ui/mainwindow.h"
#include "ui/platform.h"
#include "ui/sounds.h"
#include "ui/trainingstore.h"

namespace korvel {

namespace {

constexpr const char* DrawRulesKey = "game/drawrules";
constexpr const char* LossOnTimeKey = "game/lossontime";

}  // namespace

QString MainWindow::EndText(const GameOutcome& result) const {
    const bool white = result.End == GameEnd::WhiteWins;
    switch (result.Reason) {
        case EndReason::Resigned:
            return white ? tr("Чёрные сдались. Белые победили") : tr("Белые сдались. Чёрные победили");
        case EndReason::Agreed: return tr("Ничья по соглашению");
        case EndReason::OutOfTime:
            return white ? tr("У чёрных кончилось время. Белые победили")
                         : tr("У белых кончилось время. Чёрные победили");
        case EndReason::Repetition: return tr("Ничья: троекратное повторение позиции");
        case EndReason::KingsOnly: return tr("Ничья: 15 ходов только дамками, без взятий и ходов простыми");
        case EndReason::ThreeKingsAgainstOne: return tr("Ничья: три дамки не взяли одинокую дамку за 15 ходов");
        case EndReason::Unchanged30Moves: return tr("Ничья: соотношение сил не менялось 30 ходов");
        case EndReason::Unchanged60Moves: return tr("Ничья: соотношение сил не менялось 60 ходов");
        case EndReason::None:
        case EndReason::NoMove: break;
    }
    if (result.End == GameEnd::Draw) return tr("Ничья");
    return white ? tr("Белые победили") : tr("Чёрные победили");
}

void MainWindow::GameEnded(const GameOutcome& result) {
    UpdateEndCommands();
    if (!gameCounted_) gameCounted_ = CountFinishedGame(game_, result);
    PlaySound(Sound::GameEnd);
    ShowMessage(EndText(result));
}

// An opened game that had ended is no news that needs an answer: the status
// line says how it ended.
void MainWindow::OpenedGameEnded(const GameOutcome& result) {
    UpdateEndCommands();
    openedEndShown_ = EndText(result);
    statusBar()->showMessage(openedEndShown_);
}

void MainWindow::UpdateEndCommands() {
    const bool open = !searchGuarded_ && !setUp_ && !game_.Finished();
    commands_->Resign->setEnabled(open);
    commands_->OfferDraw->setEnabled(open);
}

void MainWindow::Resign() {
    if (game_.Thinking() || game_.Finished()) return;
    if (AskQuestion(tr("Сдаться?")) != QMessageBox::Yes) return;
    game_.Resign();
}

void MainWindow::OfferDraw() {
    if (game_.Thinking() || game_.Finished()) return;
    if (game_.Settings().TwoPlayers()) {
        // Between two people the other side answers at the board.
        const QString question = game_.Shown().SideToMove == 0 ? tr("Белые предлагают ничью. Чёрные согласны?")
                                                               : tr("Чёрные предлагают ничью. Белые согласны?");
        if (AskQuestion(question) == QMessageBox::Yes) game_.AgreeDraw();
        return;
    }
    // The computer thinks it over as it thinks over a move; the end of its
    // search gives the answer.
    RunGuardedSearch([this] { return game_.StartDrawOffer(); });
}

void MainWindow::DrawRulesChanged() {
    const bool on = commands_->DrawRules->isChecked();
    QSettings().setValue(DrawRulesKey, on);
    game_.SetDrawRules(on);
    UpdateEndCommands();
}

void MainWindow::LossOnTimeChanged() {
    const bool on = commands_->LossOnTime->isChecked();
    QSettings().setValue(LossOnTimeKey, on);
    game_.SetLossOnTime(on);
    UpdateEndCommands();
}

void MainWindow::LoadLossOnTime() {
    const bool on = QSettings().value(LossOnTimeKey, true).toBool();
    commands_->LossOnTime->setChecked(on);
    game_.SetLossOnTime(on);
}

void MainWindow::LoadDrawRules() {
    const bool on = QSettings().value(DrawRulesKey, true).toBool();
    commands_->DrawRules->setChecked(on);
    game_.SetDrawRules(on);
}

}  // namespace korvel

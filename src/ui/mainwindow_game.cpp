// The game at the main window: new games, the computer's turns and the
// searches under their guard, stepping through the record, the clocks, and
// what the game tells the window.
#include <QAction>
#include <QDialog>
#include <QDockWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <optional>

#include "files/book.h"
#include "game/clocks.h"
#include "game/movelist.h"
#include "game/tableverdict.h"
#include "notation/report.h"
#include "tables/probe.h"
#include "ui/analysispanel.h"
#include "ui/boardview.h"
#include "ui/clockview.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"
#include "ui/movelistview.h"
#include "ui/movenotes.h"
#include "ui/newgamedialog.h"
#include "ui/platform.h"
#include "ui/variationview.h"
#include "ui/verdicttext.h"

namespace korvel {

// ---------------------------------------------------------------------------
// New game

void MainWindow::NewGame() {
    if (newGameBox_->exec() != QDialog::Accepted) {
        if (!gameShown_) EndProgram();
        return;
    }
    const BookOpeningResult opening = game_.NewGame(newGameBox_->ChosenSettings());
    SetGuardedControlsEnabled(true);
    // The game goes on from where a broken book line stopped; the line is
    // named so that the book can be mended.
    if (!opening.ok) {
        const QString line = QString::number(opening.line);
        const QString token = QString::fromStdString(opening.badToken);
        const QString book = QString::fromLatin1(BookFile);
        ShowErrorBox(opening.fault == BookFault::ImpossiblePosition
                         ? tr("Строка %1 файла %2: ход «%3» ставит простую шашку на её последнюю горизонталь")
                               .arg(line, book, token)
                         : tr("Строка %1 файла %2: ни одно поле не названо так, как в «%3»").arg(line, book, token));
    }
}

// ---------------------------------------------------------------------------
// Turns and the search guard

void MainWindow::SetGuardedControlsEnabled(bool enabled) {
    Commands& c = *commands_;
    // The analysis follows the board through the record.
    moveList_->setEnabled(enabled || game_.Analysing());
    // Saving, turning the board and the About box leave a search alone.
    for (QAction* action : {c.NewGame, c.Open, c.Analyse, c.ComputerMove, c.PasteGame, c.PasteFen, c.Hint})
        action->setEnabled(enabled);
    // The set-up mode is left by the command that began it, and by Analyse
    // game, which analyses the record as it was.
    c.SetUp->setEnabled(enabled || setUp_.has_value());
    c.AnalyseGame->setEnabled(enabled || setUp_.has_value());
    UpdateRecordButtons();
    UpdateEndCommands();
}

void MainWindow::UpdateRecordButtons() {
    // The analysis follows the board as it steps; a take-back plays, and
    // waits for every search.
    const bool stepping = (!searchGuarded_ || game_.Analysing()) && !setUp_;
    const ShownVariation* branch = game_.Variation();
    const bool back = stepping && (branch != nullptr || game_.CanStepBack());
    const bool forward =
        stepping && (branch != nullptr ? branch->Step < static_cast<std::int32_t>(branch->Line.Moves.size())
                                       : game_.CanStepForward());
    Commands& c = *commands_;
    c.StepBack->setEnabled(back);
    c.ToStart->setEnabled(back);
    c.StepForward->setEnabled(forward);
    c.ToEnd->setEnabled(forward);
    c.TakeBack->setEnabled(back && !searchGuarded_);
}

void MainWindow::StartSearchGuard() {
    computerTurnTimer_.stop();
    searchGuarded_ = true;
    SetGuardedControlsEnabled(false);
}

void MainWindow::EndSearchGuard() {
    searchGuarded_ = false;
    SetGuardedControlsEnabled(true);
    computerTurnTimer_.start();
}

void MainWindow::RunGuardedSearch(const std::function<bool()>& start) {
    StartSearchGuard();
    if (!start()) EndSearchGuard();
}

void MainWindow::ComputerTurnTick() {
    if (!game_.ComputerToMove()) return;
    analysis_->Clear();
    RunGuardedSearch([this] { return game_.StartComputerMove(); });
}

void MainWindow::Analyse() {
    if (game_.Thinking()) return;
    ShowAnalysisDock();
    StartAnalysisPanel();
    RunGuardedSearch([this] { return game_.StartAnalysis(); });
    // Once it runs, the record may be stepped through again.
    if (searchGuarded_)
        SetGuardedControlsEnabled(false);
    else
        analysis_->Clear();  // refused: no position is analysed
}

void MainWindow::StartAnalysisPanel() {
    analysis_->Clear();
    if (game_.Record().Ply() == 0) {
        analysis_->ShowAnalysed(QString());
        return;
    }
    // Numbered as the move list numbers the plies.
    const bool blackFirst = !game_.Record().WhiteMovesFirst();
    const std::int32_t slot = game_.Record().Ply() - 1 + (blackFirst ? 1 : 0);
    const QString move = QString::fromStdString(ScreenMoveText(game_.Record()[game_.Record().Ply() - 1].NextMove));
    analysis_->ShowAnalysed(QStringLiteral("%1%2 %3").arg(slot / 2 + 1).arg(slot % 2 == 0 ? "." : "...", move));
}

void MainWindow::Stop() {
    // Outside a search the key gives up a half-pinned capture route.
    if (!game_.Thinking() && input_.PinnedCount > 0) {
        input_.ClearPins();
        ShowPins();
        return;
    }
    // Outside a search it leaves a variation, back to the game.
    if (!game_.Thinking() && game_.Variation() != nullptr) {
        game_.LeaveVariation();
        return;
    }
    game_.Stop();
}

// ---------------------------------------------------------------------------
// The record and the clocks

void MainWindow::ShowRecordedPly(std::int32_t ply) { game_.ShowRecordedPly(ply); }

void MainWindow::ClockTick() { game_.ClockTick(); }

void MainWindow::ShowClocks() {
    whiteClock_->SetTime(QString::fromStdString(ClockText(game_.Clocks().White())));
    blackClock_->SetTime(QString::fromStdString(ClockText(game_.Clocks().Black())));
    // The clock that runs is marked; after a move the other one runs.
    whiteClock_->SetRunning(game_.ClockIsRunning() && game_.Clocks().Side() == 0);
    blackClock_->SetRunning(game_.ClockIsRunning() && game_.Clocks().Side() == 1);
}

void MainWindow::ShowMaterial(const std::uint8_t* pieces) {
    // Before the first game the board is empty, and so are the counts.
    if (!gameShown_) {
        whiteClock_->SetMaterial({});
        blackClock_->SetMaterial({});
        return;
    }
    int count[4] = {};  // White's men and kings, Black's
    for (std::uint8_t cell : PlayableCells) {
        const std::uint8_t piece = pieces[cell];
        if (piece == WhiteMan) ++count[0];
        if (piece == WhiteKing) ++count[1];
        if (piece == BlackMan) ++count[2];
        if (piece == BlackKing) ++count[3];
    }
    whiteClock_->SetMaterial(tr("Простые: %1, дамки: %2").arg(count[0]).arg(count[1]));
    blackClock_->SetMaterial(tr("Простые: %1, дамки: %2").arg(count[2]).arg(count[3]));
}

// ---------------------------------------------------------------------------
// What the game tells the window

void MainWindow::GameStarted() {
    gameShown_ = true;
    gameCounted_ = false;
    // A new game cancels the search of the old one, whose end never comes.
    if (searchGuarded_) EndSearchGuard();
    HideHint();
    // The lines of the last game's searches and the way it ended are no
    // news of this one.
    analysis_->Clear();
    if (!openedEndShown_.isEmpty() && statusBar()->currentMessage() == openedEndShown_) statusBar()->clearMessage();
    openedEndShown_.clear();
    ShowWindowTitle();
    ResetBoardView();
    shownPly_ = game_.Record().Ply();
    moveList_->Start(!game_.Record().WhiteMovesFirst());
    for (std::int32_t ply = 1; ply <= game_.Record().Length(); ++ply)
        moveList_->Append(QString::fromStdString(ScreenMoveText(game_.Record()[ply - 1].NextMove)));
    moveList_->SetCurrent(game_.Record().Ply());
    ShowMoveNotes(*moveList_, game_.Notes());
    ShowMoveComment();
    variation_->Show(nullptr, {}, false);
    ShowReview();
    ShowOpeningName();
    // A new or opened game cancels the analysis of the old one, whose end
    // never comes either.
    if (!searchGuarded_ && !setUp_ && !game_.Reviewing()) SetGuardedControlsEnabled(true);
}

void MainWindow::PositionChanged() {
    HideHint();
    ShowReviewOfShownPly();
    ClearSelection();
    hoverCell_ = 0;
    ShowStep(shownPly_, dropping_);
    shownPly_ = game_.Record().Ply();
    ShowOpeningName();
    ShowMoveComment();
}

void MainWindow::MoveListCut(std::int32_t plies) { moveList_->CutTo(plies); }

void MainWindow::MoveListAdded(const std::string&) {
    // The list writes each move in its own cell: the move's text alone.
    const std::int32_t ply = moveList_->Plies() + 1;
    moveList_->Append(QString::fromStdString(ScreenMoveText(game_.Record()[ply - 1].NextMove)));
}

void MainWindow::MoveListCurrent(std::int32_t ply) { moveList_->SetCurrent(ply); }

void MainWindow::ClocksChanged() { ShowClocks(); }

void MainWindow::ClockRunning(bool running) {
    if (running)
        clockTimer_.start();
    else
        clockTimer_.stop();
    ShowClocks();
}

void MainWindow::ComputerTurns(bool running) {
    if (running)
        computerTurnTimer_.start();
    else
        computerTurnTimer_.stop();
}

void MainWindow::RecordStepsChanged() {
    UpdateRecordButtons();
    UpdateEndCommands();
}

void MainWindow::PostToGame(std::function<void()> task) {
    // Queued on this window's thread; Qt drops what is still queued when the
    // window goes. Every search's news comes this way, and with it what the
    // searches met in the tables.
    QMetaObject::invokeMethod(
        this,
        [this, task = std::move(task)] {
            RunHandler(task);
            ShowTableDamage();
        },
        Qt::QueuedConnection);
}

void MainWindow::ShowTableDamage() {
    const tables::TableSet* tables = game_.Tables();
    if (tables == nullptr) return;
    const std::vector<std::string> reports = tables->TakeDamageReports();
    if (reports.empty()) return;
    tableDamage_.insert(tableDamage_.end(), reports.begin(), reports.end());
    statusBar()->showMessage(TableDamageText(tableDamage_));
}

void MainWindow::SearchLine(const SearchReport& report) {
    ReportRow row = MakeReportRow(report);
    // The window writes moves its own way; the command line keeps the row's.
    row[ReportLineColumn] =
        ScreenLineText(std::span<const Move>(report.Line, static_cast<std::size_t>(report.LineLength)));
    const std::optional<TableVerdict> verdict = VerdictOfReport(report);
    // The panel writes a won or lost score itself, anew in another language;
    // the tables' draw scores 0, which would read as an even evaluation.
    if (verdict && verdict->Verdict == tables::Verdict::Draw)
        row[ReportScoreColumn] = ShortVerdictText(*verdict).toStdString();
    // The narrow column's few letters in full, with the moves named.
    analysis_->AddReport(row, report.LineIndex, verdict ? VerdictText(*verdict) : QString());
}

void MainWindow::AnalysisMoved() {
    StartAnalysisPanel();
    // The step found no search running; the new one may be stepped on.
    SetGuardedControlsEnabled(false);
}

void MainWindow::SearchEnded(const SearchOutcome& outcome) {
    EndSearchGuard();
    switch (outcome.Task) {
        case SearchTask::ComputerMove: break;
        case SearchTask::Analysis:
            if (!outcome.Found) analysis_->ShowNoMove();
            break;
        case SearchTask::Hint:
            if (!outcome.Found) break;
            hintFrom_ = outcome.BestMove.From;
            hintTo_ = outcome.BestMove.To;
            RedrawBoard();
            break;
        case SearchTask::DrawOffer:
            if (!outcome.DrawAccepted) ShowMessage(tr("Компьютер отказывается от ничьей"));
            break;
    }
}

}  // namespace korvel

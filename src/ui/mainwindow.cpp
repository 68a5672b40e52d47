#include "ui/mainwindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

#include "engine/keys.h"
#include "files/book.h"
#include "files/gamefile.h"
#include "files/recovery.h"
#include "search/hash.h"
#include "tables/probe.h"
#include "ui/aboutdialog.h"
#include "ui/analysispanel.h"
#include "ui/datafolders.h"
#include "ui/gamefiledialog.h"
#include "ui/newgamedialog.h"
#include "ui/platform.h"
#include "ui/sounds.h"
#include "ui/verdicttext.h"

namespace korvel {

MainWindow* TheMainWindow = nullptr;

void CreateWindows() { TheMainWindow = new MainWindow; }

void DestroyWindows() {
    delete TheMainWindow;
    TheMainWindow = nullptr;
}

namespace {

constexpr int HashTableMegabytes = 16;

// Where a game goes when the games folder fails at the end: folders of the
// user's own that are not the games folder's root (which has failed).
QStringList FallbackRoots(const std::string& failedRoot) {
    const QString home = QDir::homePath();
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty()) state = home + QStringLiteral("/.local/state");
    QStringList roots{QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                      state + QStringLiteral("/korvel"),
                      QStandardPaths::writableLocation(QStandardPaths::CacheLocation), home};
    const QString failed = QDir(QFile::decodeName(failedRoot.c_str())).absolutePath();
    QStringList elsewhere;
    for (const QString& root : roots)
        if (!root.isEmpty() && QDir(root).absolutePath() != failed && !elsewhere.contains(root)) elsewhere << root;
    return elsewhere;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName("MainWindow");
    // The program's name until a game's title takes its place.
    setWindowTitle(QString::fromLatin1(ApplicationTitle));
    CreateParts();
    // Windows of their own, the dialogs take the desktop's font, not the
    // one this window gives its parts.
    newGameBox_ = new NewGameDialog(this);
    aboutBox_ = new AboutDialog(this);
    ConnectCommands();
    RetranslateUi();
    UpdateRecordButtons();
    RestoreGeometry();
    RunHandler([this] { LocateData(); });
    computerTurnTimer_.start();
}

MainWindow::~MainWindow() {
    // No turn or tick may start while the window is being taken down.
    computerTurnTimer_.stop();
    clockTimer_.stop();
    // The game's search ends before the window that hears of it.
    game_.CancelSearch();
    RunHandler([this] { SaveAtTheEnd(); });
}

// ---------------------------------------------------------------------------
// Start-up

void MainWindow::LocateData() {
    const DataFolders folders = LocateDataFolders();
    game_.SetFolders(
        {QFile::encodeName(folders.data).toStdString(), QFile::encodeName(folders.gamesRoot).toStdString()});
    // The user's data folder may not exist yet; its games folder is made
    // inside it when the first game is kept.
    QDir().mkpath(folders.gamesRoot);
    if (!folders.found) {
        // One message for all that is missing, shown once the window stands.
        missingData_ = tr("Не найдены данные программы: дебютная книга %1. Искали в папках:\n%2")
                           .arg(QString::fromLatin1(BookFile), folders.looked.join('\n'));
        return;
    }
    const BookReadResult book = game_.LoadBook(game_.Folders().Data + "/" + BookFile);
    if (!book.ok) ShowErrorBox(QString::fromStdString(book.error));
    // The grown book is optional: without it the program plays as before,
    // and only a file that is there but damaged is worth a word.
    const std::string grown = game_.Folders().Data + "/" + GrownBookFile;
    if (const std::string problem = game_.LoadGrownBook(grown);
        !problem.empty() && QFileInfo::exists(QString::fromStdString(grown)))
        ShowErrorBox(QString::fromStdString(problem));
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The start-up steps run once, from the message loop, so that the window
    // is on screen beneath the first New game dialog.
    if (!startedUp_) {
        startedUp_ = true;
        PlaceAnalysisDock();
        KeepDockOnScreen();
        QMetaObject::invokeMethod(
            this, [this] { RunHandler([this] { StartUp(); }); }, Qt::QueuedConnection);
    }
}

void MainWindow::StartUp() {
    InitPieceKeys();
    SharedHashTable().Init(HashTableMegabytes);
    // Without its data the game still plays: the player is told, once the
    // engine is ready, and the first game begins.
    if (!missingData_.isEmpty()) ShowErrorBox(missingData_);
    if (const tables::TableSet* tables = game_.Tables(); tables != nullptr && !tables->Problems().empty())
        ShowErrorBox(TableProblemsText(tables->Problems()));
    if (OfferRecoveredGame()) return;
    // A game named on the command line takes the first dialog's place; one
    // that cannot be opened has been reported, and the dialog comes as usual.
    if (!startupFile_.isEmpty() && OpenGameFile(startupFile_)) return;
    NewGame();
}

bool MainWindow::OfferRecoveredGame() {
    // A game left by a program that did not end normally stays where it is,
    // held, until the player has answered: a program killed meanwhile offers
    // it again next time. Whatever the answer, it is kept as an auto-save.
    bool asked = false;
    bool opened = false;
    for (AbandonedGame& left : FindAbandonedGames(game_.Folders().GamesFolderRoot())) {
        if (asked || !left.game.read.Ok) {
            left.Keep();
            continue;
        }
        asked = true;
        const QString folder = QFile::decodeName(GamesFolder(game_.Folders().GamesFolderRoot()).c_str());
        const bool answeredYes =
            AskQuestion(tr("В прошлый раз Korvel завершился аварийно. Продолжить прерванную партию?\n"
                           "В любом случае она сохранена в папке «%1».")
                            .arg(folder)) == QMessageBox::Yes;
        const std::string savedAs = left.Keep();
        if (!answeredYes) continue;
        game_.OpenRecoveredGame(left.game, !savedAs.empty());
        analysis_->Clear();
        opened = true;
    }
    return opened;
}

void MainWindow::RecoveryFailed(const std::string& problem) {
    ShowErrorBox(tr("Партия не сохраняется на случай сбоя: %1").arg(QString::fromStdString(problem)));
}

// ---------------------------------------------------------------------------
// Shutdown

void MainWindow::SaveAtTheEnd() {
    SaveGeometry();
    try {
        game_.EndOfProgram();
        return;
    } catch (const IoError& error) {
        // The program is ending, so there is no later chance to save: a game
        // that cannot go into the games folder goes into a folder of the
        // user's elsewhere, and failing that wherever the player says.
        const QString folder = QFile::decodeName(GamesFolder(game_.Folders().GamesFolderRoot()).c_str());
        const QString notSaved =
            tr("Партия не сохранена в папке «%1»: %2.").arg(folder, QString::fromStdString(error.what()));
        for (const QString& root : FallbackRoots(game_.Folders().GamesFolderRoot())) {
            try {
                if (!QDir().mkpath(root)) continue;
                const std::string saved = game_.EndOfProgram(QFile::encodeName(root).toStdString());
                ShowErrorBox(notSaved + "\n" + tr("Она сохранена в «%1».").arg(QFile::decodeName(saved.c_str())));
                return;
            } catch (const IoError&) {
                continue;
            }
        }
        ShowErrorBox(notSaved + "\n" + tr("Сохранить её больше некуда: укажите, куда её сохранить."));
        while (true) {
            const QString path = korvel::AskGameFileName(this, true, gameFolder_);
            if (path.isEmpty()) return;  // the recovery file, where there is one, still holds it
            try {
                game_.EndOfProgramSavingTo(QFile::encodeName(path).toStdString());
                return;
            } catch (const std::exception& again) {
                ShowErrorBox(tr("Партия не сохранена в «%1»: %2").arg(path, QString::fromStdString(again.what())));
            }
        }
    }
}

void MainWindow::EndProgram() {
    // The move being thought about is not played.
    game_.CancelSearch();
    programEnding_ = true;
    computerTurnTimer_.stop();
    clockTimer_.stop();
    emit ProgramEnded();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!programEnding_) EndProgram();
    event->accept();
}

}  // namespace korvel

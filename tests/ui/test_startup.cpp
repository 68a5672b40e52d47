// Start-up, new games, the game files and the end of the program, with the
// faults of the data folder that a player can run into.
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

#include "files/book.h"
#include "files/recovery.h"
#include "tables/probe.h"
#include "ui_fixture.h"

namespace korvel::testing {
namespace {

std::string PositionAfterBookLine(const std::string& line) {
    korvel::Position board;
    SetStartPosition(board);
    const auto moves = std::make_unique<MoveStack>();
    PlayBookLine(board, *moves, line);
    return PositionToString(board);
}

using StartUp = ProgramTest;

TEST_F(StartUp, CancellingTheFirstDialogEndsTheProgramWithoutSaving) {
    CreateWindows();
    bool ended = false;
    QObject::connect(TheMainWindow, &MainWindow::ProgramEnded, [&ended] { ended = true; });
    QString titleAtTheDialog;
    WhenModal<NewGameDialog>([&titleAtTheDialog](NewGameDialog* dialog) {
        titleAtTheDialog = TheMainWindow->windowTitle();
        dialog->CancelButton()->click();
    });
    TheMainWindow->show();
    ASSERT_TRUE(WaitFor([] { return TheMainWindow->ProgramEnding(); }, 10000));
    EXPECT_TRUE(ended);
    EXPECT_EQ(titleAtTheDialog, "Korvel") << "the program's name until a game gives the title";
    EXPECT_FALSE(TheMainWindow->GameShown());
    delete TheMainWindow;
    TheMainWindow = nullptr;
    EXPECT_TRUE(SavedGames().isEmpty());
    EXPECT_TRUE(boxes_->texts.empty());
}

TEST_F(StartUp, AMissingBookIsReportedOnceAndARandomOpeningThenPlaysNothing) {
    QFile::remove(DataPath("fly.dat"));
    Choice choice = NobodyPlays();
    choice.randomOpening = true;
    StartProgram(choice);
    ASSERT_EQ(boxes_->texts.size(), 1u);
    EXPECT_TRUE(boxes_->texts[0].contains("File not found")) << boxes_->texts[0].toStdString();
    EXPECT_EQ(Flow().Record().StartPosition(), InitialPosition);
    ClickMove("c3d4");
    EXPECT_EQ(Flow().Record().Ply(), 1);
}

// A damaged table file is left out and named once at start-up; the tables
// that read well are still used.
TEST_F(StartUp, ADamagedTableFileIsNamedAndTheOthersAreUsed) {
    const QString tables = DataPath("tables");
    ASSERT_TRUE(QDir().mkpath(tables));
    for (const char* name : {"tb_0101.ktb", "tb_0110.ktb", "tb_1001.ktb", "tb_1010.ktb", "tb_0102.ktb"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORVEL_TABLES_DIR "/") + name, tables + "/" + name));
    QFile damaged(tables + "/tb_0102.ktb");
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    ASSERT_TRUE(damaged.resize(damaged.size() / 2));
    damaged.close();
    CreateWindows();
    ASSERT_TRUE(Window()->Flow().LoadTables({tables.toStdString()}));
    StartProgram(NobodyPlays());
    ASSERT_EQ(boxes_->texts.size(), 1u);
    EXPECT_TRUE(boxes_->texts[0].contains("tb_0102.ktb")) << boxes_->texts[0].toStdString();
    EXPECT_FALSE(boxes_->texts[0].contains("tb_0101.ktb")) << boxes_->texts[0].toStdString();
    ASSERT_NE(Window()->Flow().Tables(), nullptr);
    EXPECT_EQ(Window()->Flow().Tables()->Pieces(), 2);
}

TEST_F(StartUp, ABookLineWithABadSquareIsNamedAndTheGameStartsWhereItStopped) {
    WriteBook("c3d4 f6g5 z9a1 g3h4");
    Choice choice = NobodyPlays();
    choice.randomOpening = true;
    StartProgram(choice);
    ASSERT_EQ(boxes_->texts.size(), 1u);
    const QString text = boxes_->texts[0];
    EXPECT_TRUE(text.contains("fly.dat") && text.contains("z9a1")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Строка "))) << text.toStdString();
    EXPECT_FALSE(TheMainWindow->ProgramEnding());
    const std::string expected = PositionAfterBookLine("c3d4 f6g5");
    EXPECT_EQ(Flow().Record().StartPosition(), expected);
    EXPECT_EQ(ListLines(), QStringList{QString::fromUtf8("Начало партии")});
}

TEST_F(StartUp, ABookOpeningThatLeavesBlackToMoveNumbersBlacksMoveOne) {
    WriteBook("c3d4");
    Choice choice = NobodyPlays();
    choice.randomOpening = true;
    StartProgram(choice);
    const std::string opened = Flow().Record().StartPosition();
    EXPECT_EQ(opened, PositionAfterBookLine("c3d4"));
    ClickMove("f6g5");
    ClickMove("d4c5");
    EXPECT_EQ(ListLines(), (QStringList{QString::fromUtf8("Начало партии"), "f6-g5", "d4-c5"}));
    EXPECT_EQ(Window()->MoveList()->CellOf(1), QPoint(1, 1)) << "Black's column of move one";
    EXPECT_EQ(Window()->MoveList()->CellOf(2), QPoint(0, 2));
    EXPECT_EQ(BoardWidget()->Picture().LastFrom, 24);

    StartNewGame(NobodyPlays());
    const QByteArray saved = ReadSaved("autosave000.kvg");
    EXPECT_TRUE(saved.startsWith(("Korvel v 1.04\r\n" + opened + "\r\n").c_str()));
    EXPECT_TRUE(saved.endsWith("\r\n2\r\nf6g5\r\nd4c5\r\n"));
}

TEST_F(StartUp, TheGameFileHoldsTheOldGamesSettingsAndTheNameInWindows1251) {
    // "ł" and the smiling face have no place in Windows-1251.
    StartProgram(NobodyPlays(QString::fromUtf8("Юзер ł😀")));
    ClickMove("c3d4");
    ClickMove("f6e5");
    ClickMove("d4:e5:f6");
    Choice next;
    next.computer = 1;
    next.minutes = 7;
    StartNewGame(next);
    ASSERT_EQ(SavedGames(), QStringList{"autosave000.kvg"});
    EXPECT_EQ(ReadSaved("autosave000.kvg"), QByteArray("Korvel v 1.04\r\n"
                                                       "bbbbbbbbbbbb........wwwwwwwwwwwww\r\n"
                                                       "\xDE\xE7\xE5\xF0 ??\r\n"
                                                       "2\r\n2\r\n5\r\n99\r\n2\r\n"
                                                       "3\r\n"
                                                       "c3d4\r\nf6e5\r\nd4:e5:f6\r\n"));
    EXPECT_EQ(Flow().Settings().TimeMinutes, 7);
    EXPECT_EQ(Flow().Record().Length(), 0);

    // A game without a move is never saved, neither by a new game nor at
    // the end.
    TheMainWindow->ComputerTurnTimer().stop();
    StartNewGame(NobodyPlays());
    Click(Actions().Quit);
    EXPECT_TRUE(TheMainWindow->ProgramEnding());
    delete TheMainWindow;
    TheMainWindow = nullptr;
    EXPECT_EQ(SavedGames(), QStringList{"autosave000.kvg"});
}

TEST_F(StartUp, ASaveThatFailsKeepsTheOldGameOnTheBoard) {
    StartProgram(NobodyPlays());
    ClickMove("c3d4");
    QDir(DataPath("games")).removeRecursively();
    QFile blocker(DataPath("games"));  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString title = TheMainWindow->windowTitle();
    Choice next;
    next.computer = 0;
    next.depthControl = true;
    next.depth = 2;
    StartNewGame(next);
    ASSERT_EQ(boxes_->texts.size(), 1u);
    EXPECT_EQ(boxes_->texts[0], DataPath("games") + " is not a folder");
    EXPECT_EQ(ComputerSideByte(Flow().Settings().Computer), 2) << "the dialog's settings did not take effect";
    EXPECT_EQ(Flow().Record().Length(), 1);
    EXPECT_EQ(TheMainWindow->windowTitle(), title);
    EXPECT_EQ(ListLines().size(), 2);

    // Once the folder is back, the next new game saves the game.
    QFile::remove(DataPath("games"));
    StartNewGame(next);
    EXPECT_EQ(SavedGames(), QStringList{"autosave000.kvg"}) << "the folder is made again";
    EXPECT_EQ(ComputerSideByte(Flow().Settings().Computer), 0);
}

// At the end of the program there is no later chance: a game that cannot go
// into the games folder is saved in the user's data folder, and the player
// is told where.
TEST_F(StartUp, AGameThatCannotBeSavedAtTheEndGoesToTheUsersDataFolder) {
    // The tests' own stand-in for the user's data folder, emptied first.
    const QString fallback = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_TRUE(fallback.startsWith(qEnvironmentVariable("XDG_DATA_HOME"))) << fallback.toStdString();
    QDir(fallback + "/games").removeRecursively();

    StartProgram(NobodyPlays());
    ClickMove("c3d4");
    QDir(DataPath("games")).removeRecursively();
    QFile blocker(DataPath("games"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Click(Actions().Quit);
    delete TheMainWindow;
    TheMainWindow = nullptr;

    QFile saved(fallback + "/games/autosave000.kvg");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << saved.fileName().toStdString();
    EXPECT_TRUE(saved.readAll().endsWith("\r\n1\r\nc3d4\r\n"));
    ASSERT_EQ(boxes_->texts.size(), 1u);
    EXPECT_EQ(boxes_->texts[0], QString::fromUtf8("Партия не сохранена в папке «%1»: %1 is not a folder.\n"
                                                  "Она сохранена в «%2».")
                                    .arg(DataPath("games"), saved.fileName()));
    QDir(fallback + "/games").removeRecursively();
}

// A game left by a crash comes back with its settings and both clocks, as
// they were at its last ply, after a question that names the folder where it
// is kept; and it is kept there as an auto-save.
TEST_F(StartUp, AGameLeftByACrashComesBackWithItsClocksAndSettings) {
    const std::string kvg =
        "Korvel v 1.04\r\n" + std::string(InitialPosition) + "\r\nName\r\n1\r\n1\r\n3\r\n99\r\n1\r\n1\r\nc3d4\r\n";
    QFile left(DataPath("games/.recovery-99.kvg"));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write(QByteArray::fromStdString(RecoveryText(kvg, 123000, 45000)));
    left.close();
    CreateWindows();
    TheMainWindow->show();
    ASSERT_TRUE(WaitFor([] { return TheMainWindow->GameShown(); }, 10000));

    ASSERT_EQ(boxes_->texts.size(), 1u);
    EXPECT_TRUE(boxes_->texts[0].contains(QString::fromUtf8("«%1»").arg(DataPath("games"))))
        << boxes_->texts[0].toStdString();
    EXPECT_EQ(Flow().Record().Length(), 1);
    EXPECT_EQ(Flow().Clocks().White(), 123000);
    EXPECT_EQ(Flow().Clocks().Black(), 45000);
    EXPECT_EQ(TheMainWindow->WhiteClockView()->Time(), "00:02:03");
    EXPECT_EQ(ControlModeByte(Flow().Settings().Control), 1);
    EXPECT_EQ(Flow().Settings().TimeMinutes, 3);
    EXPECT_EQ(ComputerSideByte(Flow().Settings().Computer), 1);
    EXPECT_EQ(SavedGames(), QStringList{"autosave000.kvg"});
    EXPECT_FALSE(QFile::exists(DataPath("games/.recovery-99.kvg")));
}

// While the box about a games folder that cannot be written is open, the
// computer moves and the write fails again: the player sees one box, not a
// second one stacked on the first.
TEST_F(StartUp, AGamesFolderThatCannotBeWrittenIsToldOnceWhileTheComputerPlays) {
    StartProgram(QuickComputer(1));
    QDir(DataPath("games")).removeRecursively();
    QFile blocker(DataPath("games"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // This test answers the boxes itself: the computer's turn comes while
    // the first one is open.
    delete boxes_;
    boxes_ = nullptr;
    int boxes = 0;
    QMessageBox* firstBox = nullptr;
    QTimer first, others;
    QObject::connect(&first, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        first.stop();
        firstBox = box;
        ++boxes;
        TheMainWindow->ComputerTurnTick();
        box->button(QMessageBox::Ok)->click();
    });
    QObject::connect(&others, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || box == firstBox) return;
        ++boxes;
        box->button(QMessageBox::Ok)->click();
    });
    first.start(5);
    others.start(5);
    ClickMove("c3d4");
    ASSERT_TRUE(WaitFor([&] { return firstBox != nullptr && Flow().Record().Length() >= 2; }, 10000));
    first.stop();
    others.stop();
    EXPECT_EQ(boxes, 1);
    boxes_ = new MessageBoxWatcher;
    QFile::remove(DataPath("games"));
}

// When the games folder that fails is the user's data folder itself, the
// game goes to a folder really elsewhere: the user's state folder.
TEST_F(StartUp, TheFallbackForAFailingDataFolderIsAnotherFolder) {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString state = qEnvironmentVariable("XDG_STATE_HOME") + "/korvel";
    QDir(state + "/games").removeRecursively();
    StartProgram(NobodyPlays());
    ClickMove("c3d4");
    ASSERT_TRUE(QDir().mkpath(data));
    QDir(data + "/games").removeRecursively();
    QFile blocker(data + "/games");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    GameFolders folders = Flow().Folders();
    folders.GamesRoot = QFile::encodeName(data).toStdString();  // as when started from a desktop menu
    Flow().SetFolders(folders);
    Click(Actions().Quit);
    delete TheMainWindow;
    TheMainWindow = nullptr;

    QFile saved(state + "/games/autosave000.kvg");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << saved.fileName().toStdString();
    EXPECT_TRUE(saved.readAll().endsWith("\r\n1\r\nc3d4\r\n"));
    ASSERT_EQ(boxes_->texts.size(), 1u);
    EXPECT_TRUE(boxes_->texts[0].startsWith(QString::fromUtf8("Партия не сохранена в папке «%1»").arg(data + "/games")))
        << boxes_->texts[0].toStdString();
    EXPECT_TRUE(boxes_->texts[0].endsWith(saved.fileName() + QString::fromUtf8("».")))
        << boxes_->texts[0].toStdString();
    QFile::remove(data + "/games");
    QDir(state + "/games").removeRecursively();
}

}  // namespace
}  // namespace korvel::testing

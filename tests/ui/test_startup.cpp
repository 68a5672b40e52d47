// Start-up, new games, the game files and the end of the program, with the
// faults of the data folder that a player can run into.
#include <QFile>
#include <QStandardPaths>

#include "text/book.h"
#include "ui_fixture.h"

namespace korvel::testing {
namespace {

std::string PositionAfterBookLine(const std::string& line) {
    SetStartPosition();
    PlayBookLine(line);
    return PositionToString();
}

using StartUp = ProgramTest;

TEST_F(StartUp, CancellingTheFirstDialogEndsTheProgramWithoutSaving) {
    CreateWindows();
    bool ended = false;
    QObject::connect(Form1, &TForm1::ProgramEnded, [&ended] { ended = true; });
    QString titleAtTheDialog;
    WhenModal<TForm4>([&titleAtTheDialog](TForm4* dialog) {
        titleAtTheDialog = Form1->windowTitle();
        dialog->BitBtn2->click();
    });
    Form1->show();
    ASSERT_TRUE(WaitFor([] { return Form1->ProgramEnding(); }, 10000));
    EXPECT_TRUE(ended);
    EXPECT_EQ(titleAtTheDialog, "Korvel") << "the program's name until a game gives the title";
    EXPECT_FALSE(Form1->GameShown());
    delete Form1;
    Form1 = nullptr;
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
    EXPECT_EQ(StartPosition, InitialPosition);
    ClickMove("c3d4");
    EXPECT_EQ(GamePly, 1);
}

TEST_F(StartUp, AMissingPictureIsReportedAndStartUpGoesOn) {
    WritePictures({"v2.bmp", "bk.bmp"});
    StartProgram(NobodyPlays());
    ASSERT_EQ(boxes_->texts.size(), 1u);
    EXPECT_TRUE(boxes_->texts[0].contains("v2.bmp"));
    EXPECT_TRUE(boxes_->texts[0].contains("bk.bmp"));
    EXPECT_FALSE(boxes_->texts[0].contains("wm.bmp"));
    EXPECT_TRUE(Form1->GameShown());
    EXPECT_TRUE(Shows(Image(28), "Fig1"));
    ClickMove("c3d4");
    EXPECT_EQ(GamePly, 1);
}

TEST_F(StartUp, APictureThatIsNoBitmapIsReportedToo) {
    QFile file(DataPath("img/pole.bmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a picture");
    file.close();
    StartProgram(NobodyPlays());
    ASSERT_EQ(boxes_->texts.size(), 1u);
    EXPECT_TRUE(boxes_->texts[0].contains("pole.bmp"));
    EXPECT_TRUE(Form1->GameShown());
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
    EXPECT_FALSE(Form1->ProgramEnding());
    const std::string expected = PositionAfterBookLine("c3d4 f6g5");
    SetPosition(Game[0].Position);  // PositionAfterBookLine moved the board
    EXPECT_EQ(StartPosition, expected);
    EXPECT_EQ(ListLines(), QStringList{QString::fromUtf8("Партия:")});
}

TEST_F(StartUp, ABookOpeningThatLeavesBlackToMoveNumbersBlacksMoveOne) {
    WriteBook("c3d4");
    Choice choice = NobodyPlays();
    choice.randomOpening = true;
    StartProgram(choice);
    const std::string opened = StartPosition;
    EXPECT_EQ(opened, PositionAfterBookLine("c3d4"));
    SetPosition(opened);
    GenerateMoves(0);
    ClickMove("f6g5");
    ClickMove("d4c5");
    EXPECT_EQ(ListLines(), (QStringList{QString::fromUtf8("Партия:"), "1. f6g5", "       d4c5"}));
    EXPECT_EQ(Form1->LastFrom->geometry().topLeft(), Image(24)->geometry().topLeft());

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
    EXPECT_EQ(ReadSaved("autosave000.kvg"),
              QByteArray("Korvel v 1.04\r\n"
                         "bbbbbbbbbbbb........wwwwwwwwwwwww\r\n"
                         "\xDE\xE7\xE5\xF0 ??\r\n"
                         "2\r\n2\r\n5\r\n99\r\n2\r\n"
                         "3\r\n"
                         "c3d4\r\nf6e5\r\nd4:e5:f6\r\n"));
    EXPECT_EQ(TimeMinutes, 7);
    EXPECT_EQ(GameLength, 0);

    // A game without a move is never saved, neither by a new game nor at
    // the end.
    Form1->Timer1->stop();
    StartNewGame(NobodyPlays());
    Click(Button(14));
    EXPECT_TRUE(Form1->ProgramEnding());
    delete Form1;
    Form1 = nullptr;
    EXPECT_EQ(SavedGames(), QStringList{"autosave000.kvg"});
}

TEST_F(StartUp, ASaveThatFailsKeepsTheOldGameOnTheBoard) {
    StartProgram(NobodyPlays());
    ClickMove("c3d4");
    QDir(DataPath("games")).removeRecursively();
    QFile blocker(DataPath("games"));  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString title = Form1->windowTitle();
    Choice next;
    next.computer = 0;
    next.depthControl = true;
    next.depth = 2;
    StartNewGame(next);
    ASSERT_EQ(boxes_->texts.size(), 1u);
    EXPECT_EQ(boxes_->texts[0], "Invalid filename");
    EXPECT_EQ(ComputerSide, 2) << "the dialog's settings did not take effect";
    EXPECT_EQ(GameLength, 1);
    EXPECT_EQ(Form1->windowTitle(), title);
    EXPECT_EQ(ListLines().size(), 2);

    // Once the folder is back, the next new game saves the game.
    QFile::remove(DataPath("games"));
    StartNewGame(next);
    EXPECT_EQ(SavedGames(), QStringList{"autosave000.kvg"}) << "the folder is made again";
    EXPECT_EQ(ComputerSide, 0);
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
    Click(Button(14));
    delete Form1;
    Form1 = nullptr;

    QFile saved(fallback + "/games/autosave000.kvg");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << saved.fileName().toStdString();
    EXPECT_TRUE(saved.readAll().endsWith("\r\n1\r\nc3d4\r\n"));
    ASSERT_EQ(boxes_->texts.size(), 1u);
    EXPECT_TRUE(boxes_->texts[0].startsWith("Invalid filename"));
    EXPECT_TRUE(boxes_->texts[0].endsWith(saved.fileName())) << boxes_->texts[0].toStdString();
    QDir(fallback + "/games").removeRecursively();
}

}  // namespace
}  // namespace korvel::testing

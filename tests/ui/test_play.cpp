// Playing: move input and the board view, the computer's turns, analysis,
// the clocks, the move list and the end of a game.
#include <QTableWidget>

#include "engine/move.h"
#include "ui_fixture.h"
#include "text/gameboard.h"

namespace korvel::testing {
namespace {

// The move a test player chooses: White gives pieces away when it can, so
// that every game comes to an end; Black takes the first move.
tmove ChooseMove() {
    if (SideToMove == 0) {
        for (int i = 1; i <= MoveListEnd[0]; ++i) {
            const tmove m = MoveList[i];
            const std::uint64_t key = HashKey;
            MakeMove(m);
            GenerateCaptures(1);
            const bool givesAway = MoveListEnd[1] > 100;
            UnmakeMove(m);
            HashKey = key;
            if (givesAway) return m;
        }
    }
    return MoveList[1];
}

int RowCount() { return Form2->StringGrid1->rowCount(); }

using Play = ProgramTest;

TEST_F(Play, WholeGameBetweenTwoPeopleEndsWithTheWinnersMessage) {
    StartProgram(NobodyPlays());
    EXPECT_EQ(ControlMode, 2);
    EXPECT_EQ(MaxDepth, 99);
    int plies = 0;
    while (MoveListEnd[0] > 0 && plies < 600) {
        const tmove m = ChooseMove();
        ClickImage(ImageOfCell(m.From));
        ClickImage(ImageOfCell(m.To));
        ++plies;
        ASSERT_EQ(GamePly, plies) << "the clicks did not play " << MoveToLongText(m);
        ASSERT_EQ(GameLength, GamePly);
        const QStringList lines = ListLines();
        ASSERT_EQ(lines.size(), plies + 1);
        ASSERT_EQ(lines.back().toStdString(), MoveListLine(plies, Game[plies - 1].Move));
        ASSERT_EQ(Form1->ListBox1->currentRow(), plies);
    }
    ASSERT_EQ(MoveListEnd[0], 0) << "the game did not end";
    ASSERT_GE(plies, 20);
    EXPECT_TRUE(ListLines()[19].startsWith("10. "));
    EXPECT_TRUE(ListLines()[20].startsWith("       ") && ListLines()[20][7] != ' ');

    ASSERT_EQ(boxes_->texts.size(), 1u);
    EXPECT_EQ(boxes_->texts[0], QString::fromUtf8(SideToMove == 0 ? "Черные победили" : "Белые победили"));
    EXPECT_FALSE(Form1->Timer1->isActive());
    EXPECT_FALSE(Form1->Timer2->isActive());
    const QString white = Form1->Memo1->toPlainText();
    const QString black = Form1->Memo2->toPlainText();
    QTest::qWait(250);
    EXPECT_EQ(Form1->Memo1->toPlainText(), white);
    EXPECT_EQ(Form1->Memo2->toPlainText(), black);

    // Leaving the game saves all of it.
    delete Form1;
    Form1 = nullptr;
    ASSERT_EQ(SavedGames(), QStringList{"autosave000.kvg"});
    EXPECT_TRUE(ReadSaved("autosave000.kvg").contains(("\r\n" + std::to_string(plies) + "\r\n").c_str()));
}

TEST_F(Play, ComputerPlayingWhiteMovesFirstFromItsTimer) {
    StartProgram(QuickComputer(0));
    EXPECT_EQ(Form1->WhiteAtBottom, 0) << "Black is shown at the bottom";
    EXPECT_TRUE(Shows(Image(39), "Fig2")) << "b8's black man at the bottom right";
    EXPECT_EQ(Image(39)->geometry(), QRect(296, 344, 48, 48));
    ASSERT_TRUE(WaitFor([] { return GamePly == 1; }, 10000));
    EXPECT_EQ(SideToMove, 1);
    EXPECT_TRUE(ListLines()[1].startsWith("1. "));
    EXPECT_GE(RowCount(), 3) << "the search reported into the Output window";
    EXPECT_EQ(ClockSide, 1);
    EXPECT_TRUE(Form1->Timer2->isActive());
    EXPECT_TRUE(Form1->Timer1->isActive());
    for (int n : {1, 2, 3, 4, 5, 7, 10, 11, 13}) EXPECT_TRUE(Button(n)->isEnabled()) << n;
    for (int n : {6, 8}) EXPECT_FALSE(Button(n)->isEnabled()) << n << ": nothing lies ahead";
    EXPECT_TRUE(Form1->ListBox1->isEnabled());
    // The user's clicks play Black's reply and the computer answers again.
    ClickMove(MoveToLongText(MoveList[1]));
    EXPECT_EQ(GamePly, 2);
    ASSERT_TRUE(WaitFor([] { return GamePly == 3; }, 10000));
}

TEST_F(Play, ASingleLegalMoveIsPlayedAtOnceWithoutAReport) {
    StartProgram(QuickComputer(1));
    ShowPosition(Position({{23, 'b'}, {28, 'w'}, {35, 'w'}}, 'b'));  // b4 must take c3
    ASSERT_TRUE(WaitFor([] { return GamePly == 1; }, 5000));
    EXPECT_EQ(MoveToLongText(Game[0].Move), "b4:c3:d2");
    EXPECT_EQ(RowCount(), 2);
}

TEST_F(Play, AnalysisLeavesTheGameAsItWasAndFillsTheOutputWindow) {
    StartProgram(QuickComputer(1, 4));
    // A first move the computer answers without offering an exchange, so
    // that White keeps several moves to analyse.
    ClickMove("a3b4");
    ASSERT_TRUE(WaitFor([] { return GamePly == 2; }, 10000));
    Form1->Timer2->stop();  // keep the clocks still, to compare them
    const std::string position = PositionToString();
    const QStringList lines = ListLines();
    const std::int32_t white = WhiteClock, black = BlackClock;
    const std::uint64_t key = HashKey;
    // A piece selected before the analysis: the search reorders the moves,
    // the click afterwards must still play the move chosen.
    const tmove last = MoveList[MoveListEnd[0]];
    ClickImage(last.From);
    ASSERT_EQ(Form1->Input.SelectedFrom, last.From);

    Click(Button(10));
    EXPECT_TRUE(Form2->isVisible());
    ASSERT_TRUE(WaitForSearchEnd());
    EXPECT_EQ(PositionToString(), position);
    EXPECT_EQ(HashKey, key);
    EXPECT_EQ(GamePly, 2);
    EXPECT_EQ(GameLength, 2);
    EXPECT_EQ(ListLines(), lines);
    EXPECT_EQ(WhiteClock, white);
    EXPECT_EQ(BlackClock, black);
    EXPECT_GE(RowCount(), 4) << "four iterations report at least one line each";
    const QTableWidgetItem* depth = Form2->StringGrid1->item(1, 0);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->text(), "4") << "the newest line is on top";
    for (int n : {1, 2, 3, 4, 5, 7, 10, 11, 13}) EXPECT_TRUE(Button(n)->isEnabled()) << n;
    for (int n : {6, 8}) EXPECT_FALSE(Button(n)->isEnabled()) << n << ": nothing lies ahead";
    EXPECT_TRUE(Form1->Timer1->isActive());
    EXPECT_FALSE(Thinking);
    ClickImage(last.To);
    ASSERT_EQ(GamePly, 3);
    EXPECT_EQ(Game[2].Move.From, last.From);
    EXPECT_EQ(Game[2].Move.To, last.To);
}

TEST_F(Play, StopEndsAnAnalysisAndTheGuardHoldsWhileItRuns) {
    StartProgram(QuickComputer(1, 99));
    std::vector<bool> enabledDuring;
    bool clockRanDuring = false;
    QTimer::singleShot(400, [&] {
        for (int n = 1; n <= 14; ++n) enabledDuring.push_back(Button(n)->isEnabled());
        enabledDuring.push_back(Form1->ListBox1->isEnabled());
        enabledDuring.push_back(Form1->Timer1->isActive());
        clockRanDuring = Thinking;
        // Clicks on the board are ignored while thinking, own pieces too.
        ClickImage(28);
        EXPECT_EQ(Form1->Input.SelectedFrom, 0);
        Click(Button(12));
    });
    const int beeps = SoundedBeeps();
    Click(Button(10));
    ASSERT_TRUE(WaitForSearchEnd());
    EXPECT_TRUE(clockRanDuring);
    ASSERT_EQ(enabledDuring.size(), 16u);
    const bool expected[16] = {false, false, false, false, false, false, false, false,
                               true,  false, false, true,  false, true,  false, false};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(enabledDuring[i], expected[i]) << i;
    EXPECT_EQ(SoundedBeeps(), beeps);
    EXPECT_GE(RowCount(), 3);
    EXPECT_TRUE(Button(1)->isEnabled());
    EXPECT_EQ(GamePly, 0);
}

TEST_F(Play, SelectionMarksTargetsAndHoverShowsWhatAMoveWouldCapture) {
    StartProgram(QuickComputer(1));
    // The king on c3 reaches h8 by taking four pieces or by taking one.
    ShowPosition(".......b.......b.....Wb..bb.b...w");
    ClickImage(28);
    ASSERT_EQ(Form1->Input.SelectedFrom, 28);
    EXPECT_TRUE(Named("ImgFrom")->isVisible());
    EXPECT_EQ(Named("ImgFrom")->geometry(), SquareOf(28));
    int toH8 = 0;
    for (int n = 1; n <= Form1->Input.TargetCount; ++n) {
        EXPECT_TRUE(Shows(Image(Form1->Input.TargetCells[n]), "ImgFrom")) << int(Form1->Input.TargetCells[n]);
        toH8 += Form1->Input.TargetCells[n] == 8;
    }
    EXPECT_GE(toH8, 2);
    EXPECT_TRUE(Shows(Image(28), "Fig5")) << "the king itself keeps its picture";

    QTest::mouseMove(Image(8), QPoint(20, 20));
    const char* captured[4] = {"d2", "f2", "g5", "g7"};
    for (int k = 1; k <= 4; ++k) {
        TImage* marker = Named(QStringLiteral("Cap%1").arg(k));
        EXPECT_TRUE(marker->isVisible()) << k;
        int cell = 0;
        for (int x = 0; x < BoardCells; ++x)
            if (std::string(SquareNames[x]) == captured[k - 1]) cell = x;
        EXPECT_EQ(marker->geometry(), SquareOf(cell)) << captured[k - 1];
    }
    EXPECT_FALSE(Named("Cap5")->isVisible());
    QTest::mouseMove(Image(23), QPoint(20, 20));  // not a target
    EXPECT_FALSE(Named("Cap1")->isVisible());
    QTest::mouseMove(Image(8), QPoint(20, 20));
    EXPECT_TRUE(Named("Cap1")->isVisible());
    QTest::mouseMove(Form1->Pole, QPoint(4, 4));  // a light square
    EXPECT_FALSE(Named("Cap1")->isVisible());

    // A click on an empty square that is no target beeps and keeps all.
    const int beeps = SoundedBeeps();
    ClickImage(39);
    EXPECT_EQ(SoundedBeeps(), beeps + 1);
    EXPECT_EQ(Form1->Input.SelectedFrom, 28);
    EXPECT_TRUE(Shows(Image(8), "ImgFrom"));

    ClickImage(8);
    ASSERT_EQ(GamePly, 1);
    EXPECT_EQ(MoveToLongText(Game[0].Move), "c3:d2:f2:g5:g7:h8") << "the route taking most";
    EXPECT_EQ(ListLines()[1], "1. c3:h8");
    EXPECT_FALSE(Named("ImgFrom")->isVisible());
    EXPECT_EQ(Named("LastFrom")->geometry(), SquareOf(28));
    EXPECT_EQ(Named("LastTo")->geometry(), SquareOf(8));
    EXPECT_TRUE(Named("LastTo")->isVisible());
    EXPECT_TRUE(Shows(Image(8), "Fig5"));
    for (int x : {28, 33, 34, 21, 12}) EXPECT_FALSE(Shows(Image(x), "ImgFrom")) << x;
}

TEST_F(Play, KingCaptureBackToItsOwnSquareIsPlayedByClickingTheKingAgain) {
    StartProgram(QuickComputer(1));
    ShowPosition("..w.....b.....b.b.........b...W.w");
    const int beeps = SoundedBeeps();
    ClickImage(38);
    ASSERT_EQ(Form1->Input.SelectedFrom, 38);
    EXPECT_TRUE(Shows(Image(38), "Fig5")) << "no target marker on the king's own square";
    ClickImage(38);
    EXPECT_EQ(SoundedBeeps(), beeps);
    ASSERT_EQ(GamePly, 1);
    EXPECT_EQ(Game[0].Move.From, 38);
    EXPECT_EQ(Game[0].Move.To, 38);
    EXPECT_EQ(Board[38], WhiteKing);
    EXPECT_EQ(BlackCount, 0);
}

// A double-click once counted as two clicks: a king capturing round the
// board back to its own square was played by a double-click on the king.
TEST_F(Play, ADoubleClickIsOneClick) {
    StartProgram(QuickComputer(1));
    ShowPosition("..w.....b.....b.b.........b...W.w");
    const int beeps = SoundedBeeps();
    // As the window system delivers it: a click, then the double-click.
    QTest::mouseClick(Image(38), Qt::LeftButton, Qt::NoModifier, QPoint(24, 24));
    QTest::mouseDClick(Image(38), Qt::LeftButton, Qt::NoModifier, QPoint(24, 24));
    EXPECT_EQ(Form1->Input.SelectedFrom, 38) << "selected, nothing played";
    EXPECT_EQ(GamePly, 0);
    EXPECT_EQ(SoundedBeeps(), beeps);
}

TEST_F(Play, ClicksWithoutASelectionOrOnTheComputersTurnDoNothing) {
    StartProgram(QuickComputer(1));
    const int beeps = SoundedBeeps();
    ClickImage(24);  // empty
    ClickImage(5);   // Black's man
    EXPECT_EQ(SoundedBeeps(), beeps);
    EXPECT_EQ(Form1->Input.SelectedFrom, 0);
    ClickImage(37);  // a man that cannot move is still selected, with no target
    EXPECT_EQ(Form1->Input.SelectedFrom, 37);
    EXPECT_EQ(Form1->Input.TargetCount, 0);
    ClickImage(28);  // another own piece moves the selection
    EXPECT_EQ(Form1->Input.SelectedFrom, 28);
    ClickImage(28);  // the selected piece itself beeps
    EXPECT_EQ(SoundedBeeps(), beeps + 1);

    Form1->Timer1->stop();  // hold the computer back for a moment
    Click(Button(11));      // the computer takes White
    EXPECT_EQ(ComputerSide, 0);
    ClickImage(32);
    EXPECT_EQ(Form1->Input.SelectedFrom, 28) << "the computer's turn ignores clicks";
    EXPECT_EQ(GamePly, 0);
    Form1->Timer1->start();
    ASSERT_TRUE(WaitFor([] { return GamePly == 1; }, 10000));
    EXPECT_EQ(Form1->WhiteAtBottom, 1) << "the view keeps its orientation";
}

TEST_F(Play, TurnedBoardShowsAndTakesEveryCellAtItsMirrorSquare) {
    StartProgram(QuickComputer(1));
    Click(Button(4));
    EXPECT_EQ(Form1->WhiteAtBottom, 0);
    EXPECT_TRUE(Shows(Image(39), "Fig2"));
    EXPECT_TRUE(Shows(Image(5), "Fig1"));
    ClickImage(5);  // the top-left dark square now stands for g1
    EXPECT_EQ(Form1->Input.SelectedFrom, 39);
    ClickMove("c3d4");
    ASSERT_EQ(GamePly, 1);
    EXPECT_EQ(Named("LastFrom")->geometry(), SquareOf(16)) << "c3 lies where f6 was";
    EXPECT_EQ(Named("LastTo")->geometry(), SquareOf(20)) << "d4 lies where e5 was";
    Form1->Timer1->stop();
    Click(Button(4));
    Click(Button(4));
    Click(Button(4));
    EXPECT_EQ(Form1->WhiteAtBottom, 1);
    EXPECT_EQ(Named("LastFrom")->geometry(), SquareOf(28));
    EXPECT_EQ(Named("LastTo")->geometry(), SquareOf(24));
    EXPECT_TRUE(Shows(Image(24), "Fig1"));
    EXPECT_TRUE(Shows(Image(28), "Fig0"));
    EXPECT_TRUE(Shows(Image(5), "Fig2"));
}

TEST_F(Play, TheComputerNeverThinksForASideWithoutAMove) {
    StartProgram(QuickComputer(1));
    ShowPosition(Position({{5, 'b'}}, 'w'));  // White has nothing left
    ComputerSide = 0;
    Form2->AddReportRow({"1", "0", "0", "0", "0", " x"});
    Form1->Timer1Timer();
    EXPECT_EQ(RowCount(), 3) << "the Output window was not reset for a search";
    EXPECT_EQ(GamePly, 0);
    EXPECT_FALSE(Thinking);
    EXPECT_TRUE(Form1->Timer1->isActive());
    QTest::qWait(350);
    EXPECT_EQ(GamePly, 0);
    EXPECT_EQ(RowCount(), 3);
}

TEST_F(Play, AfterTheUserWonANewGameGivesTheComputerItsTurnsBack) {
    StartProgram(QuickComputer(1));
    ShowPosition(Position({{28, 'w'}, {24, 'b'}}, 'w'));
    ClickMove("c3:d4:e5");
    ASSERT_EQ(boxes_->texts.size(), 1u);
    EXPECT_EQ(boxes_->texts[0], QString::fromUtf8("Белые победили"));
    EXPECT_FALSE(Form1->Timer1->isActive());
    StartNewGame(QuickComputer(0));
    ASSERT_TRUE(WaitFor([] { return GamePly == 1; }, 10000)) << "the computer, now White, moves";
    EXPECT_EQ(SavedGames().size(), 1) << "the game that was won is saved";
}

TEST_F(Play, ExitDuringTheComputersSearchSavesTheGameWithoutThePendingMove) {
    StartProgram(QuickComputer(1, 99));
    ClickMove("c3d4");
    const std::string afterMove = PositionToString();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!Thinking) return;
        poll.stop();
        Click(Button(14));
    });
    poll.start();
    ASSERT_TRUE(WaitFor([] { return Form1->ProgramEnding(); }, 20000));
    EXPECT_FALSE(Thinking);
    EXPECT_EQ(GamePly, 1);
    EXPECT_EQ(GameLength, 1);
    EXPECT_EQ(PositionToString(), afterMove);
    EXPECT_FALSE(Form1->Timer1->isActive());
    delete Form1;
    Form1 = nullptr;
    ASSERT_EQ(SavedGames(), QStringList{"autosave000.kvg"});
    EXPECT_TRUE(ReadSaved("autosave000.kvg").endsWith("\r\n1\r\nc3d4\r\n"));
}

TEST_F(Play, CloseBoxDuringTheComputersSearchEndsTheProgramTheSameWay) {
    StartProgram(QuickComputer(1, 99));
    ClickMove("c3d4");
    bool closedAtOnce = true;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!Thinking) return;
        poll.stop();
        closedAtOnce = Form1->close();
    });
    poll.start();
    ASSERT_TRUE(WaitFor([] { return Form1->ProgramEnding(); }, 20000));
    EXPECT_TRUE(closedAtOnce) << "the search is cancelled, its thread waited for";
    EXPECT_EQ(GameLength, 1);
    delete Form1;
    Form1 = nullptr;
    EXPECT_TRUE(ReadSaved("autosave000.kvg").endsWith("\r\n1\r\nc3d4\r\n"));
}

}  // namespace
}  // namespace korvel::testing

// Playing: move input and the board view, the computer's turns, analysis,
// the clocks, the move list and the end of a game.
#include <QApplication>
#include <QClipboard>
#include <QTableWidget>
#include <functional>

#include "engine/move.h"
#include "files/record.h"
#include "ui/language.h"
#include "ui_fixture.h"

namespace korvel::testing {
namespace {

// The move a test player chooses: White gives pieces away when it can, so
// that every game comes to an end; Black takes the first move.
Move ChooseMove() {
    if (Flow().Shown().SideToMove == 0) {
        for (const Move& m : Flow().LegalMoves()) {
            korvel::Position after = Flow().Shown();
            MakeMove(after, m);
            const auto replies = std::make_unique<MoveStack>();
            GenerateCaptures(after, *replies, 0);
            if (replies->MoveListEnd[0] > 0) return m;
        }
    }
    return Flow().LegalMoves()[0];
}

int Lines() { return TheMainWindow->Analysis()->Lines(); }

class Play : public ProgramTest {
protected:
    // Between turns every button serves but those that step ahead in the
    // record, where nothing lies ahead.
    void ExpectButtonsEnabled() {
        const Commands& c = Actions();
        for (QAction* a :
             {c.NewGame, c.Open, c.Save, c.TurnBoard, c.StepBack, c.ToStart, c.Analyse, c.ComputerMove, c.About})
            EXPECT_TRUE(ButtonOf(a)->isEnabled()) << a->objectName().toStdString();
        for (QAction* a : {c.StepForward, c.ToEnd})
            EXPECT_FALSE(ButtonOf(a)->isEnabled()) << a->objectName().toStdString();
    }
};

TEST_F(Play, WholeGameBetweenTwoPeopleEndsWithTheWinnersMessage) {
    StartProgram(NobodyPlays());
    EXPECT_EQ(ControlModeByte(Flow().Settings().Control), 2);
    EXPECT_EQ(Flow().Settings().MaxDepth, 99);
    int plies = 0;
    while (static_cast<int>(Flow().LegalMoves().size()) > 0 && plies < 600) {
        const Move m = ChooseMove();
        ClickSquare(m.From);
        ClickSquare(m.To);
        ++plies;
        ASSERT_EQ(Flow().Record().Ply(), plies) << "the clicks did not play " << MoveToLongText(m);
        ASSERT_EQ(Flow().Record().Length(), Flow().Record().Ply());
        const QStringList lines = ListLines();
        ASSERT_EQ(lines.size(), plies + 1);
        ASSERT_EQ(lines.back().toStdString(), ScreenMoveText(Flow().Record()[plies - 1].NextMove));
        ASSERT_EQ(TheMainWindow->MoveList()->CurrentPly(), plies);
    }
    ASSERT_EQ(static_cast<int>(Flow().LegalMoves().size()), 0) << "the game did not end";
    ASSERT_GE(plies, 20);
    // White's and Black's moves side by side, a row for each move number.
    EXPECT_EQ(Window()->MoveList()->CellOf(19), QPoint(0, 10));
    EXPECT_EQ(Window()->MoveList()->CellOf(20), QPoint(1, 10));
    EXPECT_EQ(Window()->MoveList()->verticalHeaderItem(10)->text(), "10");

    ASSERT_EQ(boxes_->texts.size(), 1u);
    EXPECT_EQ(boxes_->texts[0],
              QString::fromUtf8(Flow().Shown().SideToMove == 0 ? "Чёрные победили" : "Белые победили"));
    EXPECT_FALSE(TheMainWindow->ComputerTurnTimer().isActive());
    EXPECT_FALSE(TheMainWindow->ClockTimer().isActive());
    const QString white = TheMainWindow->WhiteClockView()->Time();
    const QString black = TheMainWindow->BlackClockView()->Time();
    QTest::qWait(250);
    EXPECT_EQ(TheMainWindow->WhiteClockView()->Time(), white);
    EXPECT_EQ(TheMainWindow->BlackClockView()->Time(), black);

    // Leaving the game saves all of it.
    delete TheMainWindow;
    TheMainWindow = nullptr;
    ASSERT_EQ(SavedGames(), QStringList{"autosave000.kvg"});
    EXPECT_TRUE(ReadSaved("autosave000.kvg").contains(("\r\n" + std::to_string(plies) + "\r\n").c_str()));
}

TEST_F(Play, ComputerPlayingWhiteMovesFirstFromItsTimer) {
    StartProgram(QuickComputer(0));
    EXPECT_FALSE(TheMainWindow->WhiteAtBottom()) << "Black is shown at the bottom";
    EXPECT_EQ(Shown(5), BlackMan);
    const QRect board = BoardWidget()->rect();
    EXPECT_GT(BoardWidget()->SquareRect(5).center().x(), board.center().x()) << "b8 at the bottom right";
    EXPECT_GT(BoardWidget()->SquareRect(5).center().y(), board.center().y());
    ASSERT_TRUE(WaitFor([] { return Flow().Record().Ply() == 1; }, 10000));
    EXPECT_EQ(Flow().Shown().SideToMove, 1);
    EXPECT_EQ(ListLines()[1].toStdString(), ScreenMoveText(Flow().Record()[0].NextMove));
    EXPECT_GE(Lines(), 1) << "the search reported into the analysis";
    EXPECT_EQ(Flow().Clocks().Side(), 1);
    EXPECT_TRUE(TheMainWindow->ClockTimer().isActive());
    EXPECT_TRUE(TheMainWindow->ComputerTurnTimer().isActive());
    ExpectButtonsEnabled();
    EXPECT_TRUE(TheMainWindow->MoveList()->isEnabled());
    // The user's clicks play Black's reply and the computer answers again.
    ClickMove(MoveToLongText(Flow().LegalMoves()[0]));
    EXPECT_EQ(Flow().Record().Ply(), 2);
    ASSERT_TRUE(WaitFor([] { return Flow().Record().Ply() == 3; }, 10000));
}

TEST_F(Play, ASingleLegalMoveIsPlayedAtOnceWithoutAReport) {
    StartProgram(QuickComputer(1));
    ShowPosition(Position({{23, 'b'}, {28, 'w'}, {35, 'w'}}, 'b'));  // b4 must take c3
    ASSERT_TRUE(WaitFor([] { return Flow().Record().Ply() == 1; }, 5000));
    EXPECT_EQ(MoveToLongText(Flow().Record()[0].NextMove), "b4:c3:d2");
    EXPECT_EQ(Lines(), 0);
}

TEST_F(Play, AnalysisLeavesTheGameAsItWasAndFillsTheOutputWindow) {
    StartProgram(QuickComputer(1, 4));
    // A first move the computer answers without offering an exchange, so
    // that White keeps several moves to analyse.
    ClickMove("a3b4");
    ASSERT_TRUE(WaitFor([] { return Flow().Record().Ply() == 2; }, 10000));
    TheMainWindow->ClockTimer().stop();  // keep the clocks still, to compare them
    const std::string position = PositionToString(Flow().Shown());
    const QStringList lines = ListLines();
    const std::int32_t white = Flow().Clocks().White(), black = Flow().Clocks().Black();
    const std::uint64_t key = Flow().Shown().HashKey;
    // A piece selected before the analysis: the search reorders the moves,
    // the click afterwards must still play the move chosen.
    const Move last = Flow().LegalMoves().back();
    ClickSquare(last.From);
    ASSERT_EQ(TheMainWindow->Input().SelectedFrom, last.From);

    Click(Actions().Analyse);
    EXPECT_TRUE(Window()->AnalysisDock()->isVisible());
    ASSERT_TRUE(WaitForSearchEnd());
    EXPECT_EQ(PositionToString(Flow().Shown()), position);
    EXPECT_EQ(Flow().Shown().HashKey, key);
    EXPECT_EQ(Flow().Record().Ply(), 2);
    EXPECT_EQ(Flow().Record().Length(), 2);
    EXPECT_EQ(ListLines(), lines);
    EXPECT_EQ(Flow().Clocks().White(), white);
    EXPECT_EQ(Flow().Clocks().Black(), black);
    EXPECT_GE(Lines(), 4) << "four iterations report at least one line each";
    EXPECT_EQ(Panel()->Cell(0, 0), "4") << "the newest line is on top";
    ExpectButtonsEnabled();
    EXPECT_TRUE(TheMainWindow->ComputerTurnTimer().isActive());
    EXPECT_FALSE(Flow().Thinking());
    ClickSquare(last.To);
    ASSERT_EQ(Flow().Record().Ply(), 3);
    EXPECT_EQ(Flow().Record()[2].NextMove.From, last.From);
    EXPECT_EQ(Flow().Record()[2].NextMove.To, last.To);
}

TEST_F(Play, StopEndsAnAnalysisAndTheGuardHoldsWhileItRuns) {
    StartProgram(QuickComputer(1, 99));
    std::vector<bool> enabledDuring;
    bool clockRanDuring = false;
    // The checks and the Stop come once the analysis has shown a line, so
    // that a slow start (a loaded machine, a sanitizer build) cannot leave
    // it stopped before its first row.
    QTimer whenLined;
    whenLined.setInterval(10);
    QObject::connect(&whenLined, &QTimer::timeout, [&] {
        if (Lines() < 1) return;
        whenLined.stop();
        const Commands& c = Actions();
        for (QAction* a : {c.NewGame, c.Open, c.Save, c.TurnBoard, c.StepBack, c.StepForward, c.ToStart, c.ToEnd,
                           c.ShowAnalysis, c.Analyse, c.ComputerMove, c.Stop, c.About, c.Quit})
            enabledDuring.push_back(ButtonOf(a)->isEnabled());
        enabledDuring.push_back(TheMainWindow->MoveList()->isEnabled());
        enabledDuring.push_back(TheMainWindow->ComputerTurnTimer().isActive());
        clockRanDuring = Flow().Thinking();
        // Clicks on the board are ignored while thinking, own pieces too.
        ClickSquare(28);
        EXPECT_EQ(TheMainWindow->Input().SelectedFrom, 0);
        Click(Actions().Stop);
    });
    whenLined.start();
    const int beeps = SoundedBeeps();
    Click(Actions().Analyse);
    ASSERT_TRUE(WaitForSearchEnd());
    EXPECT_TRUE(clockRanDuring);
    ASSERT_EQ(enabledDuring.size(), 16u);
    // Save, Turn board and About leave the search alone and stay offered
    // (the board could not even be turned).
    // The move list serves: the analysis follows the board.
    const bool expected[16] = {false, false, true,  true, false, false, false, false,
                               true,  false, false, true, true,  true,  true,  false};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(enabledDuring[i], expected[i]) << i;
    EXPECT_EQ(SoundedBeeps(), beeps);
    EXPECT_GE(Lines(), 1);
    EXPECT_TRUE(ButtonOf(Actions().NewGame)->isEnabled());
    EXPECT_EQ(Flow().Record().Ply(), 0);
}

// Every line shown starts with a legal move of the position shown: none is
// left over from a position the analysis has left.
void ExpectLinesOfTheShownPosition() {
    for (int line = 0; line < Lines(); ++line) {
        const QString first = TheMainWindow->Analysis()->Cell(line, 5).section(' ', 0, 0);
        bool legal = false;
        for (const Move& m : Flow().LegalMoves()) legal |= first.toStdString() == ScreenMoveText(m);
        EXPECT_TRUE(legal) << "line " << line << " " << first.toStdString() << " at ply " << Flow().Record().Ply();
    }
}

TEST_F(Play, AnalysisFollowsTheBoardAndItsCaptionNamesThePosition) {
    StartProgram(NobodyPlays());  // depth 99: the analysis runs until "Стоп"
    for (const char* ply : {"c3d4", "f6g5", "g3h4"}) ClickMove(ply);
    const std::string record = KvgText(Flow().SavedGame());
    Click(Actions().Analyse);
    EXPECT_EQ(Panel()->Caption(), QString::fromUtf8("Анализ позиции после 2. g3-h4"));
    ASSERT_TRUE(WaitFor([] { return Lines() >= 2; }));
    ExpectLinesOfTheShownPosition();

    struct Step {
        std::function<void()> step;
        std::int32_t ply;
        const char* caption;
    };
    const Step steps[] = {
        {[this] { Click(Actions().StepBack); }, 2, "Анализ позиции после 1... f6-g5"},
        {[this] { Click(Actions().ToStart); }, 0, "Анализ начальной позиции"},
        {[] { emit Window()->MoveList()->PlyChosen(1); }, 1, "Анализ позиции после 1. c3-d4"},
        {[this] { Click(Actions().StepForward); }, 2, "Анализ позиции после 1... f6-g5"},
        {[this] { Click(Actions().ToEnd); }, 3, "Анализ позиции после 2. g3-h4"},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(Flow().Thinking());
        s.step();
        ASSERT_EQ(Flow().Record().Ply(), s.ply);
        EXPECT_EQ(Panel()->Caption(), QString::fromUtf8(s.caption));
        EXPECT_EQ(Lines(), 0) << "the lines of the position left are gone";
        ASSERT_TRUE(WaitFor([] { return Lines() >= 2; })) << "a new analysis runs at ply " << s.ply;
        ExpectLinesOfTheShownPosition();
        EXPECT_FALSE(Actions().TakeBack->isEnabled());
    }
    InstallLanguage("en");
    EXPECT_EQ(Panel()->Caption(), "Analysis of the position after 2. g3-h4");
    Click(Actions().ToStart);
    EXPECT_EQ(Panel()->Caption(), "Analysis of the start position");

    Click(Actions().Stop);
    ASSERT_TRUE(WaitForSearchEnd());
    EXPECT_EQ(KvgText(Flow().SavedGame()), record) << "the analysis plays nothing";
    // Stepping with no analysis running starts none and leaves the panel.
    const int lines = Lines();
    Click(Actions().StepForward);
    EXPECT_EQ(Flow().Record().Ply(), 1);
    EXPECT_FALSE(Flow().Thinking());
    EXPECT_EQ(Lines(), lines);
    EXPECT_EQ(Panel()->Caption(), "Analysis of the start position");
    InstallLanguage("ru");
}

// White's one move, e3:c5, leaves Black's men on the edge without a move:
// the analysis of that lone move waits for a step, and stepped onto the end
// it stops and the panel says why.
TEST_F(Play, AnalysisSteppedOntoAPositionWithoutAMoveStopsAndSaysWhy) {
    StartProgram(NobodyPlays());
    QApplication::clipboard()->setText("W:Wb6,e3,f4,g5:Ba7,d4,h6");
    Actions().PasteFen->trigger();
    ClickMove(MoveToLongText(Flow().LegalMoves()[0]));
    ASSERT_TRUE(WaitFor([] { return Flow().Record().Result().End != GameEnd::None; }));
    Click(Actions().StepBack);
    Click(Actions().Analyse);
    EXPECT_EQ(Panel()->Caption().toStdString(), "Анализ начальной позиции");
    Click(Actions().StepForward);
    ASSERT_TRUE(WaitForSearchEnd());
    EXPECT_EQ(Flow().Record().Ply(), 1);
    EXPECT_EQ(Panel()->Caption().toStdString(), "Анализ позиции после 1. e3:c5\nХодов нет: анализ остановлен");
    EXPECT_TRUE(ButtonOf(Actions().StepBack)->isEnabled());
}

TEST_F(Play, SelectionMarksTargetsAndHoverShowsWhatAMoveWouldCapture) {
    StartProgram(QuickComputer(1));
    // The king on c3 reaches h8 by taking four pieces or by taking one.
    ShowPosition(".......b.......b.....Wb..bb.b...w");
    ClickSquare(28);
    ASSERT_EQ(Window()->Input().SelectedFrom, 28);
    EXPECT_EQ(BoardWidget()->Picture().Selected, 28);
    int toH8 = 0;
    for (int n = 1; n <= Window()->Input().TargetCount; ++n) {
        const int target = Window()->Input().TargetCells[n];
        EXPECT_TRUE(Marked(BoardWidget()->Picture().Targets, target)) << target;
        toH8 += target == 8;
    }
    EXPECT_GE(toH8, 2);
    EXPECT_FALSE(Marked(BoardWidget()->Picture().Targets, 28)) << "the king's own square is no target";
    EXPECT_EQ(Shown(28), WhiteKing);

    const auto captures = [] { return BoardWidget()->Picture().Captures; };
    emit BoardWidget()->SquareHovered(8);
    std::uint64_t expected = 0;
    for (const char* name : {"d2", "f2", "g5", "g7"}) expected |= std::uint64_t{1} << CellNamed(name);
    EXPECT_EQ(captures(), expected) << "the route taking most";
    emit BoardWidget()->SquareHovered(23);  // not a target
    EXPECT_EQ(captures(), 0u);
    emit BoardWidget()->SquareHovered(8);
    EXPECT_EQ(captures(), expected);
    emit BoardWidget()->SquareHovered(0);  // a light square
    EXPECT_EQ(captures(), 0u);

    // A click on an empty square that is no target beeps and keeps all.
    const int beeps = SoundedBeeps();
    ClickSquare(39);
    EXPECT_EQ(SoundedBeeps(), beeps + 1);
    EXPECT_EQ(Window()->Input().SelectedFrom, 28);
    EXPECT_TRUE(Marked(BoardWidget()->Picture().Targets, 8));

    ClickSquare(8);
    ASSERT_EQ(Flow().Record().Ply(), 1);
    EXPECT_EQ(MoveToLongText(Flow().Record()[0].NextMove), "c3:d2:f2:g5:g7:h8") << "the route taking most";
    EXPECT_EQ(ListLines()[1], "c3:e1:h4:f6:h8") << "where the king lands after each piece";
    const BoardPicture& after = BoardWidget()->Picture();
    EXPECT_EQ(after.Selected, 0);
    EXPECT_EQ(after.Targets, 0u);
    EXPECT_EQ(after.Captures, 0u);
    EXPECT_EQ(after.LastFrom, 28);
    EXPECT_EQ(after.LastTo, 8);
    EXPECT_EQ(Shown(8), WhiteKing);
}

TEST_F(Play, KingCaptureBackToItsOwnSquareIsPlayedByClickingTheKingAgain) {
    StartProgram(QuickComputer(1));
    ShowPosition("..w.....b.....b.b.........b...W.w");
    const int beeps = SoundedBeeps();
    ClickSquare(38);
    ASSERT_EQ(TheMainWindow->Input().SelectedFrom, 38);
    EXPECT_FALSE(Marked(BoardWidget()->Picture().Targets, 38)) << "no target mark on the king's own square";
    ClickSquare(38);
    EXPECT_EQ(SoundedBeeps(), beeps);
    ASSERT_EQ(Flow().Record().Ply(), 1);
    EXPECT_EQ(Flow().Record()[0].NextMove.From, 38);
    EXPECT_EQ(Flow().Record()[0].NextMove.To, 38);
    EXPECT_EQ(Flow().Shown().Board[38], WhiteKing);
    EXPECT_EQ(Flow().Shown().BlackCount, 0);
}

// The black king on a1 goes round b2, b4, c7, e7 and e5 either way to c3:
// two routes, one move. The window asks nothing, marks the pieces the move
// takes, and records the first route however the player traced it.
TEST_F(Play, ACaptureRoundTheSamePiecesEitherWayIsPlayedAsOneMove) {
    StartProgram(NobodyPlays());
    ShowPosition("....bww.......Wbw..w....w.b.B...b");
    const int beeps = SoundedBeeps();
    ClickSquare(CellNamed("a1"));
    ASSERT_EQ(Window()->Input().SelectedFrom, CellNamed("a1"));
    emit BoardWidget()->SquareHovered(static_cast<std::uint8_t>(CellNamed("c3")));
    std::uint64_t taken = 0;
    for (const char* name : {"b2", "b4", "c7", "e7", "e5"}) taken |= std::uint64_t{1} << CellNamed(name);
    EXPECT_EQ(BoardWidget()->Picture().Captures, taken);
    for (const char* name : {"e5", "e7", "c7", "b4"}) ClickSquare(CellNamed(name));  // the other way round
    ClickSquare(CellNamed("c3"));
    EXPECT_EQ(SoundedBeeps(), beeps);
    EXPECT_TRUE(boxes_->texts.empty());
    ASSERT_EQ(Flow().Record().Ply(), 1);
    EXPECT_EQ(MoveToLongText(Flow().Record()[0].NextMove), "a1:b2:b4:c7:e7:e5:c3");
    EXPECT_EQ(ListLines()[1], "a1:c3:a5:d8:f6:c3");
}

// A double-click once counted as two clicks: a king capturing round the
// board back to its own square was played by a double-click on the king.
TEST_F(Play, ADoubleClickIsOneClick) {
    StartProgram(QuickComputer(1));
    ShowPosition("..w.....b.....b.b.........b...W.w");
    const int beeps = SoundedBeeps();
    // As the board tells it: a click, then the double-click's second press.
    ClickSquare(38);
    emit BoardWidget()->SquareDoubleClicked(38);
    EXPECT_EQ(TheMainWindow->Input().SelectedFrom, 38) << "selected, nothing played";
    EXPECT_EQ(Flow().Record().Ply(), 0);
    EXPECT_EQ(SoundedBeeps(), beeps);
}

TEST_F(Play, ClicksWithoutASelectionOrOnTheComputersTurnDoNothing) {
    StartProgram(QuickComputer(1));
    const int beeps = SoundedBeeps();
    ClickSquare(24);  // empty
    ClickSquare(5);   // Black's man
    EXPECT_EQ(SoundedBeeps(), beeps);
    EXPECT_EQ(TheMainWindow->Input().SelectedFrom, 0);
    ClickSquare(37);  // a man that cannot move is still selected, with no target
    EXPECT_EQ(TheMainWindow->Input().SelectedFrom, 37);
    EXPECT_EQ(TheMainWindow->Input().TargetCount, 0);
    ClickSquare(28);  // another own piece moves the selection
    EXPECT_EQ(TheMainWindow->Input().SelectedFrom, 28);
    ClickSquare(28);  // the selected piece itself beeps
    EXPECT_EQ(SoundedBeeps(), beeps + 1);

    TheMainWindow->ComputerTurnTimer().stop();  // hold the computer back for a moment
    Click(Actions().ComputerMove);              // the computer takes White
    EXPECT_EQ(ComputerSideByte(Flow().Settings().Computer), 0);
    ClickSquare(32);
    EXPECT_EQ(TheMainWindow->Input().SelectedFrom, 28) << "the computer's turn ignores clicks";
    EXPECT_EQ(Flow().Record().Ply(), 0);
    TheMainWindow->ComputerTurnTimer().start();
    ASSERT_TRUE(WaitFor([] { return Flow().Record().Ply() == 1; }, 10000));
    EXPECT_TRUE(TheMainWindow->WhiteAtBottom()) << "the view keeps its orientation";
}

TEST_F(Play, TurnedBoardShowsEveryCellAtItsMirrorSquare) {
    StartProgram(QuickComputer(1));
    const QRect g1 = BoardWidget()->SquareRect(39);
    const QRect b8 = BoardWidget()->SquareRect(5);
    Click(Actions().TurnBoard);
    EXPECT_FALSE(Window()->WhiteAtBottom());
    EXPECT_FALSE(BoardWidget()->Picture().WhiteAtBottom);
    EXPECT_EQ(BoardWidget()->SquareRect(5), g1) << "b8 stands where g1 stood";
    EXPECT_EQ(BoardWidget()->SquareRect(39), b8);
    EXPECT_EQ(BoardWidget()->CellAt(QPointF(b8.center())), 39) << "the top-left dark square now stands for g1";
    ClickMove("c3d4");
    ASSERT_EQ(Flow().Record().Ply(), 1);
    EXPECT_EQ(BoardWidget()->Picture().LastFrom, 28);
    EXPECT_EQ(BoardWidget()->Picture().LastTo, 24);
    Window()->ComputerTurnTimer().stop();
    Click(Actions().TurnBoard);
    Click(Actions().TurnBoard);
    Click(Actions().TurnBoard);
    EXPECT_TRUE(Window()->WhiteAtBottom());
    EXPECT_EQ(BoardWidget()->SquareRect(39), g1);
    EXPECT_EQ(BoardWidget()->Picture().LastFrom, 28) << "the marks follow the turns";
    EXPECT_EQ(Shown(24), WhiteMan);
    EXPECT_EQ(Shown(28), Empty);
}

TEST_F(Play, TheComputerNeverThinksForASideWithoutAMove) {
    StartProgram(QuickComputer(1));
    // White, the computer's side, has nothing left: the game opens lost.
    GameFile file;
    file.StartPosition = Position({{5, 'b'}}, 'w');
    file.HasSettings = true;
    file.ComputerSide = 0;
    file.ControlMode = 2;
    file.MaxDepth = 2;
    Flow().OpenGame(file);
    ASSERT_TRUE(Flow().Finished());
    Panel()->AddReportRow({"1", "0", "0", "0", "0", " x"});
    TheMainWindow->ComputerTurnTick();
    EXPECT_EQ(Lines(), 1) << "the analysis was not cleared for a search";
    EXPECT_EQ(Flow().Record().Ply(), 0);
    EXPECT_FALSE(Flow().Thinking());
    QTest::qWait(350);
    EXPECT_EQ(Flow().Record().Ply(), 0);
    EXPECT_EQ(Lines(), 1);
}

TEST_F(Play, AfterTheUserWonANewGameGivesTheComputerItsTurnsBack) {
    StartProgram(QuickComputer(1));
    ShowPosition(Position({{28, 'w'}, {24, 'b'}}, 'w'));
    ClickMove("c3:d4:e5");
    ASSERT_EQ(boxes_->texts.size(), 1u);
    EXPECT_EQ(boxes_->texts[0], QString::fromUtf8("Белые победили"));
    EXPECT_FALSE(TheMainWindow->ComputerTurnTimer().isActive());
    StartNewGame(QuickComputer(0));
    ASSERT_TRUE(WaitFor([] { return Flow().Record().Ply() == 1; }, 10000)) << "the computer, now White, moves";
    EXPECT_EQ(SavedGames().size(), 1) << "the game that was won is saved";
}

TEST_F(Play, ExitDuringTheComputersSearchSavesTheGameWithoutThePendingMove) {
    StartProgram(QuickComputer(1, 99));
    ClickMove("c3d4");
    const std::string afterMove = PositionToString(Flow().Shown());
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!Flow().Thinking()) return;
        poll.stop();
        Click(Actions().Quit);
    });
    poll.start();
    ASSERT_TRUE(WaitFor([] { return TheMainWindow->ProgramEnding(); }, 20000));
    EXPECT_FALSE(Flow().Thinking());
    EXPECT_EQ(Flow().Record().Ply(), 1);
    EXPECT_EQ(Flow().Record().Length(), 1);
    EXPECT_EQ(PositionToString(Flow().Shown()), afterMove);
    EXPECT_FALSE(TheMainWindow->ComputerTurnTimer().isActive());
    delete TheMainWindow;
    TheMainWindow = nullptr;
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
        if (!Flow().Thinking()) return;
        poll.stop();
        closedAtOnce = TheMainWindow->close();
    });
    poll.start();
    ASSERT_TRUE(WaitFor([] { return TheMainWindow->ProgramEnding(); }, 20000));
    EXPECT_TRUE(closedAtOnce) << "the search is cancelled, its thread waited for";
    EXPECT_EQ(Flow().Record().Length(), 1);
    delete TheMainWindow;
    TheMainWindow = nullptr;
    EXPECT_TRUE(ReadSaved("autosave000.kvg").endsWith("\r\n1\r\nc3d4\r\n"));
}

}  // namespace
}  // namespace korvel::testing

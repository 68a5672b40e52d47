// The clocks at the window and the flow a player expects: a game lost on
// time, the increment, two people on the clock, the loss-on-time setting;
// the computer's turn after a set-up, Turn board during a search, the Output
// panel afresh with each game, the title in each mode, an opened game that
// had ended, and the material beside the clocks.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QSettings>
#include <QStatusBar>

#include "files/record.h"
#include "game/clocks.h"
#include "search/monotonic_clock.h"
#include "ui/clockview.h"
#include "ui/version.h"
#include "ui_fixture.h"

namespace korvel::testing {
namespace {

std::int64_t Nanoseconds = 0;
std::int64_t HandClock() { return Nanoseconds; }
void Advance(int ms) { Nanoseconds += std::int64_t{ms} * 1'000'000; }

int Lines() { return TheMainWindow->Analysis()->Lines(); }
std::string WhiteTime() { return TheMainWindow->WhiteClockView()->Time().toStdString(); }
std::string BlackTime() { return TheMainWindow->BlackClockView()->Time().toStdString(); }

class Clocks : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        SetMonotonicClock(HandClock);
    }
    void TearDown() override {
        ProgramTest::TearDown();
        SetMonotonicClock(nullptr);
    }
    // Ticks the running clock by hand after ms, its timer stopped.
    void Spend(int ms) {
        TheMainWindow->ClockTimer().stop();
        Advance(ms);
        TheMainWindow->ClockTick();
    }
    QString WriteFile(const QString& name, const std::string& text) {
        QFile file(DataPath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return DataPath(name);
    }
};

Choice TwoPeopleOnTheClock(int minutes, int increment) {
    Choice choice = NobodyPlays();
    choice.depthControl = false;
    choice.minutes = minutes;
    choice.increment = increment;
    return choice;
}

// "Time: 5" between two people became depth control with the clocks
// counting up, a clock reached -00:03:38 and the game went on, and there was
// no increment.
TEST_F(Clocks, TwoPeopleCountDownWithTheIncrementAndTheClockThatRunsOutLoses) {
    StartProgram(TwoPeopleOnTheClock(1, 5));
    EXPECT_EQ(ControlModeByte(Flow().Settings().Control), 1);
    EXPECT_EQ(WhiteTime(), "00:01:00");
    ClickMove("c3d4");
    EXPECT_EQ(WhiteTime(), "00:01:05") << "the increment after the move";
    Spend(30000);
    EXPECT_EQ(BlackTime(), "00:00:30") << "counting down";
    ClickMove("f6g5");
    EXPECT_EQ(BlackTime(), "00:00:35");
    Spend(64000);
    EXPECT_TRUE(boxes_->texts.empty());
    Spend(1000);
    ASSERT_EQ(boxes_->texts.size(), 1u);
    EXPECT_EQ(boxes_->texts.back().toStdString(), "У белых кончилось время. Чёрные победили");
    EXPECT_EQ(Flow().Record().Result(), (GameOutcome{GameEnd::BlackWins, EndReason::OutOfTime}));
    EXPECT_FALSE(TheMainWindow->ClockTimer().isActive());
    EXPECT_FALSE(Actions().Resign->isEnabled());
}

// Turned off in the Game menu, the clock runs past zero as it always did,
// and the choice is remembered.
TEST_F(Clocks, TheLossOnTimeSettingOffLetsTheGameGoOnAndIsRemembered) {
    StartProgram(TwoPeopleOnTheClock(1, 0));
    EXPECT_TRUE(Actions().LossOnTime->isChecked()) << "on by default";
    Actions().LossOnTime->trigger();
    EXPECT_FALSE(TheMainWindow->Flow().LossOnTime());
    ClickMove("c3d4");
    Spend(70000);
    EXPECT_EQ(BlackTime(), "-00:00:10");
    EXPECT_TRUE(boxes_->texts.empty());
    ClickMove("f6g5");
    EXPECT_EQ(Flow().Record().Ply(), 2) << "play goes on";
    DestroyWindows();
    CreateWindows();
    EXPECT_FALSE(Actions().LossOnTime->isChecked());
    EXPECT_FALSE(TheMainWindow->Flow().LossOnTime());
}

// The computer did not move after a set-up until Computer move was pressed.
TEST_F(Clocks, TheComputerMovesByItselfAfterASetUp) {
    StartProgram(QuickComputer(1));
    Actions().SetUp->trigger();
    Actions().BlackToMove->trigger();
    Actions().PlayFromHere->trigger();
    ASSERT_FALSE(TheMainWindow->SettingUp());
    EXPECT_TRUE(WaitFor([] { return Flow().Record().Length() == 1; }, 10000))
        << "Black, the computer's side, was to move";

    // Nobody is the computer: nothing moves.
    StartNewGame(NobodyPlays());
    Actions().SetUp->trigger();
    Actions().BlackToMove->trigger();
    Actions().PlayFromHere->trigger();
    QTest::qWait(300);
    EXPECT_EQ(Flow().Record().Length(), 0);
}

// The board could not even be turned while the computer thought; and the
// Output panel kept the last game's lines in the next one.
TEST_F(Clocks, TurnBoardDuringASearchAndTheOutputPanelAfreshWithEachGame) {
    StartProgram(QuickComputer(1, 99));
    Click(Actions().Analyse);
    ASSERT_TRUE(WaitFor([] { return Lines() >= 1; }));
    ASSERT_TRUE(Flow().Thinking());
    const bool bottom = TheMainWindow->WhiteAtBottom();
    Click(Actions().TurnBoard);
    EXPECT_NE(TheMainWindow->WhiteAtBottom(), bottom) << "turned while the search runs";
    EXPECT_TRUE(Flow().Thinking()) << "and the search goes on";
    EXPECT_TRUE(ButtonOf(Actions().About)->isEnabled());
    Click(Actions().Stop);
    ASSERT_TRUE(WaitForSearchEnd());
    ASSERT_GE(Lines(), 1);

    // A cancelled New game dialog keeps the game and its lines.
    WhenModal<NewGameDialog>([](NewGameDialog* d) { d->CancelButton()->click(); });
    Click(Actions().NewGame);
    EXPECT_GE(Lines(), 1);
    // A pasted position starts a game of its own.
    QApplication::clipboard()->setText("W:Wc3,Kh6:Bb8,d8");
    Actions().PasteFen->trigger();
    EXPECT_EQ(Lines(), 0);
}

// The title named the wrong players: the program against the player in a
// game between two people, the player's name for an opened game between A
// and B, nobody at all for an empty name.
TEST_F(Clocks, TheTitleNamesWhoPlaysWhomInEachMode) {
    const QString program = QString::fromUtf8(ProgramTitle);
    StartProgram(QuickComputer(1));
    EXPECT_EQ(Window()->windowTitle(), QString::fromUtf8("Играют Юзер Юзерович :-))) и ") + program);
    Choice computerWhite = QuickComputer(0);
    computerWhite.name = QString::fromUtf8("Иван");
    StartNewGame(computerWhite);
    EXPECT_EQ(Window()->windowTitle(), QString::fromUtf8("Играют ") + program + QString::fromUtf8(" и Иван"));
    Choice unnamed = QuickComputer(1);
    unnamed.name = "";
    StartNewGame(unnamed);
    EXPECT_EQ(Window()->windowTitle(), QString::fromUtf8("Играют Белые и ") + program);
    StartNewGame(NobodyPlays(QString::fromUtf8("Иван")));
    EXPECT_EQ(Window()->windowTitle().toStdString(), "Иван: партия двух игроков");
    StartNewGame(NobodyPlays(""));
    EXPECT_EQ(Window()->windowTitle().toStdString(), "Партия двух игроков");

    ASSERT_TRUE(Window()->OpenGameFile(
        WriteFile("ab.pdn", "[White \"Анна\"]\r\n[Black \"Борис\"]\r\n[GameType \"25\"]\r\n\r\n1. c3-d4 *\r\n")));
    EXPECT_EQ(Window()->windowTitle().toStdString(), "Играют Анна и Борис");
    QApplication::clipboard()->setText("W:Wc3:Bf6");
    Actions().PasteFen->trigger();
    EXPECT_EQ(Window()->windowTitle().toStdString(), "Партия двух игроков") << "a position pasted is no game of theirs";
    ASSERT_TRUE(Window()->OpenGameFile(WriteFile("unknown.pdn", "[White \"?\"]\r\n[Black \"Борис\"]\r\n\r\n*\r\n")));
    EXPECT_EQ(Window()->windowTitle().toStdString(), "Играют Белые и Борис");
}

// Opening a finished game always popped up a result box: the status line
// says how it ended, and a new game clears it.
TEST_F(Clocks, AnOpenedFinishedGameShowsItsResultInTheStatusLine) {
    StartProgram(NobodyPlays());
    const QString path = WriteFile("over.pdn", "[Result \"0-1\"]\r\n[GameType \"25\"]\r\n\r\n1. c3-d4 0-1\r\n");
    ASSERT_TRUE(Window()->OpenGameFile(path));
    EXPECT_TRUE(boxes_->texts.empty()) << boxes_->texts.front().toStdString();
    EXPECT_EQ(Window()->statusBar()->currentMessage().toStdString(), "Чёрные победили");
    EXPECT_FALSE(Actions().Resign->isEnabled());
    StartNewGame(NobodyPlays());
    EXPECT_TRUE(Window()->statusBar()->currentMessage().isEmpty());
}

TEST_F(Clocks, EachSidesMenAndKingsStandBesideItsClock) {
    StartProgram(NobodyPlays());
    EXPECT_EQ(Window()->WhiteClockView()->Material().toStdString(), "Простые: 12, дамки: 0");
    ShowPosition(Position({{CellNamed("c3"), 'w'}, {CellNamed("h6"), 'W'}, {CellNamed("b8"), 'b'}}, 'w'));
    EXPECT_EQ(Window()->WhiteClockView()->Material().toStdString(), "Простые: 1, дамки: 1");
    EXPECT_EQ(Window()->BlackClockView()->Material().toStdString(), "Простые: 1, дамки: 0");
}

}  // namespace
}  // namespace korvel::testing

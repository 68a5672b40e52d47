// The flow of a game without a window: moves into the record, the clocks,
// stepping through the record, the computer's turns, new and opened games.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/board_helpers.h"
#include "engine/position.h"
#include "files/gamefile.h"
#include "files/record.h"
#include "flow_fixture.h"
#include "notation/fen.h"
#include "search/monotonic_clock.h"
#include "search/think.h"

using namespace korvel;
using namespace korvel::test;

namespace {

TEST(GameTexts, ClockTextsAndMoveListLines) {
    struct ClockCase {
        std::int32_t ms;
        const char* text;
    };
    for (const ClockCase& c : {ClockCase{0, "00:00:00"}, ClockCase{299999, "00:04:59"}, ClockCase{3600000, "01:00:00"},
                               ClockCase{360000000, "100:00:00"}, ClockCase{30720000, "08:32:00"},
                               ClockCase{-1500, "-00:00:01"}, ClockCase{-1, "-00:00:00"}})
        EXPECT_EQ(ClockText(c.ms), c.text) << c.ms;

    Move m{};
    m.From = 28;
    m.To = 24;
    EXPECT_EQ(MoveListLine(1, m), "1. c3-d4");
    EXPECT_EQ(MoveListLine(2, m), "       c3-d4");
    EXPECT_EQ(MoveListLine(17, m), "9. c3-d4");
    EXPECT_EQ(MoveListLine(19, m), "10. c3-d4");
    EXPECT_EQ(MoveListLine(20, m), "       c3-d4");
}

// Nobody's clock runs before the first move, so the first move is free; from
// then on the mover pays for all its time up to the move, also the part since
// the last tick: a side that moves within a tick used time all the same.
TEST_F(Flow, ClocksRunForTheSideToMoveAndChargeTheMoverUpToItsMove) {
    game_.NewGame(NobodyPlays());  // depth control: the clocks count up from zero
    EXPECT_EQ(game_.Clocks().White(), 0);
    EXPECT_FALSE(view_.clockRunning);
    Advance(5000);
    Play("c3d4");
    EXPECT_EQ(game_.Clocks().White(), 0) << "no clock runs before the first move";
    EXPECT_TRUE(view_.clockRunning);
    EXPECT_EQ(game_.Clocks().Side(), 1);
    Advance(1500);
    game_.ClockTick();
    EXPECT_EQ(game_.Clocks().Black(), 1500);
    Advance(700);
    Play("f6g5");
    EXPECT_EQ(game_.Clocks().Black(), 2200) << "the time since the last tick is the mover's";
    EXPECT_EQ(game_.Record()[2].BlackClock, 2200) << "and the record keeps it";
    Advance(40);
    Play("g3h4");
    EXPECT_EQ(game_.Clocks().White(), 40) << "a move between two ticks";
    EXPECT_EQ(game_.Clocks().Black(), 2200);

    // Under time control they count down from the minutes, past zero when
    // the loss on time is off.
    game_.NewGame(TwoPeopleOnTheClock(1));
    game_.SetLossOnTime(false);
    EXPECT_EQ(game_.Clocks().White(), 60000);
    EXPECT_EQ(game_.Settings().MaxDepth, 99) << "time control searches as deep as the time allows";
    Play("c3d4");
    Advance(61500);
    game_.ClockTick();
    EXPECT_EQ(game_.Clocks().Black(), -1500);
    Advance(300);
    Play("f6g5");
    EXPECT_EQ(game_.Clocks().Black(), -1800);
    EXPECT_EQ(game_.Record().Ply(), 2) << "play goes on";
    EXPECT_TRUE(view_.ends.empty());
}

// A clock reached -00:03:38 and the game went on: under time control the
// side whose clock runs out loses, at the tick that finds it out or at the
// move that came too late, between two people as against the computer.
TEST_F(Flow, AClockThatRunsOutLosesTheGame) {
    const GameOutcome whiteWins{GameEnd::WhiteWins, EndReason::OutOfTime};
    game_.NewGame(TwoPeopleOnTheClock(1));
    EXPECT_TRUE(game_.LossOnTime()) << "on unless turned off";
    Play("c3d4");
    Advance(59900);
    game_.ClockTick();
    EXPECT_TRUE(view_.ends.empty()) << "a tenth of a second left";
    Advance(100);
    game_.ClockTick();
    EXPECT_EQ(view_.ends, std::vector<GameOutcome>{whiteWins}) << "at zero the time is up";
    EXPECT_EQ(game_.Record().Result(), whiteWins);
    EXPECT_FALSE(view_.clockRunning);
    EXPECT_FALSE(view_.computerTurns);
    Play("f6g5");
    EXPECT_EQ(game_.Record().Length(), 1) << "nothing is played after the end";

    // A move within a tick of the end is too late all the same.
    game_.NewGame(TwoPeopleOnTheClock(1));
    Play("c3d4");
    Play("f6g5");
    Advance(59950);
    game_.ClockTick();
    Advance(60);
    Play("g3h4");
    EXPECT_EQ(game_.Record().Length(), 2) << "the move came after the flag";
    EXPECT_EQ(game_.Clocks().White(), 0) << "the flag fell at zero, not at the late move";
    ASSERT_EQ(view_.ends.size(), 2u);
    EXPECT_EQ(view_.ends.back(), (GameOutcome{GameEnd::BlackWins, EndReason::OutOfTime}));

    // Turned off, the game the clock alone had ended goes on, its clocks
    // from the next move.
    game_.SetLossOnTime(false);
    EXPECT_FALSE(game_.Finished());
    EXPECT_TRUE(view_.computerTurns);
    Play("g3h4");
    EXPECT_EQ(game_.Record().Length(), 3);
    EXPECT_TRUE(view_.clockRunning);

    // Under depth control the clocks count up and never run out.
    game_.SetLossOnTime(true);
    game_.NewGame(NobodyPlays());
    Play("c3d4");
    Advance(3600000);
    game_.ClockTick();
    EXPECT_FALSE(game_.Finished());
}

// The computer's clock runs out while it thinks: it loses, and the move it
// then finds is not played.
TEST_F(Flow, TheComputerLosesOnTimeInItsSearchAndPlaysNothing) {
    GameSettings timed = ComputerPlays(1);
    timed.Control = ClockControl::Time;
    timed.TimeMinutes = 1;
    game_.NewGame(timed);
    Play("c3d4");
    ASSERT_TRUE(game_.StartComputerMove());
    ASSERT_TRUE(view_.RunTasksUntil([&] { return !view_.searchLines.empty(); }));
    Advance(60000);
    game_.ClockTick();
    EXPECT_EQ(game_.Record().Result(), (GameOutcome{GameEnd::WhiteWins, EndReason::OutOfTime}));
    const SearchOutcome outcome = FinishSearch();
    EXPECT_EQ(outcome.Task, SearchTask::ComputerMove);
    EXPECT_EQ(game_.Record().Length(), 1);
}

// Each move adds the increment to its mover's clock, the first one too; the
// record keeps the clocks with it, and the computer's budget counts on most
// of it without spending more than half of what is left.
TEST_F(Flow, AnIncrementIsAddedAfterEachMove) {
    game_.NewGame(TwoPeopleOnTheClock(1, 5));
    EXPECT_EQ(game_.Settings().IncrementSeconds, 5);
    Play("c3d4");
    EXPECT_EQ(game_.Clocks().White(), 65000);
    Advance(2000);
    Play("f6g5");
    EXPECT_EQ(game_.Clocks().Black(), 63000);
    EXPECT_EQ(game_.Record()[2].BlackClock, 63000);
    EXPECT_EQ(game_.Record()[2].WhiteClock, 65000);
    Advance(70000);
    game_.ClockTick();
    EXPECT_TRUE(game_.Finished()) << "the increment comes after the move, not before";

    struct BudgetCase {
        std::uint8_t control;
        std::int32_t increment, clock, budget;
    };
    for (const BudgetCase& c :
         {BudgetCase{1, 0, 300000, 14800}, BudgetCase{1, 5, 300000, 14800 + 4000}, BudgetCase{1, 5, 6000, 3000},
          BudgetCase{1, 5, -5000, OverdrawnClockBudgetMs}, BudgetCase{2, 5, 300000, ComputeTimeBudget(2, 300000)}}) {
        GameSettings settings;
        settings.Control = ClockControlOfByte(c.control);
        settings.IncrementSeconds = c.increment;
        EXPECT_EQ(MoveTimeBudget(SearchKind::Selective, settings, c.clock), c.budget) << c.increment << " " << c.clock;
    }
    GameSettings settings;
    settings.IncrementSeconds = 5;
    EXPECT_EQ(MoveTimeBudget(SearchKind::Classic, settings, 300000), 14800 + 4000);
}

// The time control goes into a saved PDN game as PGN's TimeControl tag and
// comes back with it; one the clocks cannot keep leaves the control in
// force.
TEST_F(Flow, TheTimeControlIsWrittenAndReadAsATag) {
    game_.NewGame(TwoPeopleOnTheClock(3, 2));
    Play("c3d4");
    const std::string pdn = game_.GamePdnText();
    EXPECT_NE(pdn.find("[TimeControl \"180+2\"]"), std::string::npos) << pdn;
    game_.NewGame(TwoPeopleOnTheClock(5));
    EXPECT_NE(game_.GamePdnText().find("[TimeControl \"300\"]"), std::string::npos);
    game_.NewGame(NobodyPlays());
    EXPECT_EQ(game_.GamePdnText().find("TimeControl"), std::string::npos) << "none under depth control";

    const GameFileRead read = ReadGameText(pdn);
    ASSERT_TRUE(read.Ok) << read.Problem;
    game_.OpenGame(read.Game);
    EXPECT_EQ(ControlModeByte(game_.Settings().Control), 1);
    EXPECT_EQ(game_.Settings().TimeMinutes, 3);
    EXPECT_EQ(game_.Settings().IncrementSeconds, 2);
    EXPECT_EQ(game_.Clocks().White(), 180000);

    struct TagCase {
        const char* text;
        bool read;
        std::int32_t minutes, increment;
    };
    for (const TagCase& c :
         {TagCase{"300+5", true, 5, 5}, TagCase{"600", true, 10, 0}, TagCase{" 60+0 ", true, 1, 0},
          TagCase{"90+1", false, 0, 0}, TagCase{"40/7200", false, 0, 0}, TagCase{"*180", false, 0, 0},
          TagCase{"?", false, 0, 0}, TagCase{"-", false, 0, 0}, TagCase{"", false, 0, 0}, TagCase{"0", false, 0, 0},
          TagCase{"300+", false, 0, 0}, TagCase{"+5", false, 0, 0}, TagCase{"300+-5", false, 0, 0},
          TagCase{"99999999999", false, 0, 0}}) {
        std::int32_t minutes = -1, increment = -1;
        EXPECT_EQ(ReadTimeControl(c.text, minutes, increment), c.read) << c.text;
        if (!c.read) continue;
        EXPECT_EQ(minutes, c.minutes) << c.text;
        EXPECT_EQ(increment, c.increment) << c.text;
    }
    // A PDN game whose tag says nothing the clocks keep plays on under the
    // control in force.
    game_.NewGame(NobodyPlays());
    GameFile other;
    other.StartPosition = InitialPosition;
    other.Tags = {{"TimeControl", "40/7200"}};
    game_.OpenGame(other);
    EXPECT_EQ(ControlModeByte(game_.Settings().Control), 2);
}

// Setting up a position is nobody's time: the clock held meanwhile goes on
// from where it stood when the set-up is given up, and a game started from
// the set-up forgets it.
TEST_F(Flow, AHeldClockGoesOnFromWhereItStood) {
    GameSettings timed = NobodyPlays();
    timed.Control = ClockControl::Time;
    timed.TimeMinutes = 2;
    game_.NewGame(timed);
    Play("c3d4");
    Advance(18000);
    game_.ClockTick();
    Advance(500);
    game_.HoldClock();
    EXPECT_EQ(game_.Clocks().Black(), 101500) << "charged up to the hold";
    EXPECT_FALSE(view_.clockRunning);
    Advance(20000);
    game_.ClockTick();  // a tick that came all the same
    game_.ResumeClock();
    EXPECT_TRUE(view_.clockRunning);
    Advance(1000);
    game_.ClockTick();
    EXPECT_EQ(game_.Clocks().Black(), 100500) << "the 20 s of setting up are not charged";

    game_.HoldClock();
    game_.StartFromPosition(PositionOf({{"c3", 'w'}, {"f6", 'b'}}, 'w'));
    game_.ResumeClock();
    EXPECT_FALSE(view_.clockRunning) << "a new game's clocks start with its first move";
}

// Under depth control no tick may come while the computer thinks; its clock
// must still show the time it used.
TEST_F(Flow, TheComputersClockShowsTheTimeOfItsSearch) {
    game_.NewGame(ComputerPlays(1));
    Play("c3d4");
    ASSERT_TRUE(game_.StartComputerMove());
    Advance(1234);  // the search's time, on the hand-driven clock
    FinishSearch();
    ASSERT_EQ(game_.Record().Ply(), 2);
    EXPECT_EQ(game_.Clocks().Black(), 1234);
    EXPECT_EQ(game_.Clocks().White(), 0);
}

TEST_F(Flow, SteppingShowsEachPlyWithItsClocksAndTheGamesOwnClocksWait) {
    PlayFourPlies();
    ASSERT_EQ(game_.Record()[4].WhiteClock, 3000);
    ASSERT_EQ(game_.Record()[4].BlackClock, 2000 + 4000);
    const std::int32_t presentWhite = game_.Clocks().White();
    ASSERT_EQ(presentWhite, 8000);
    ExpectShowing(4);

    game_.ShowRecordedPly(3);
    ExpectShowing(3);
    EXPECT_EQ(game_.Clocks().White(), game_.Record()[3].WhiteClock);
    EXPECT_EQ(game_.Clocks().Black(), game_.Record()[3].BlackClock);
    EXPECT_FALSE(view_.clockRunning) << "the clocks stand still inside the record";
    EXPECT_EQ(game_.Record().Length(), 4);
    EXPECT_EQ(view_.lines.size(), 5u);

    for (std::int32_t ply : {0, 1, 2}) {
        game_.ShowRecordedPly(ply);
        ExpectShowing(ply);
        EXPECT_EQ(game_.Clocks().White(), game_.Record()[ply].WhiteClock);
        EXPECT_EQ(game_.Clocks().Black(), game_.Record()[ply].BlackClock);
    }
    game_.ShowRecordedPly(-3);
    ExpectShowing(0);
    game_.ShowRecordedPly(2);

    Advance(60000);  // time spent looking back is charged to nobody
    game_.ShowRecordedPly(99);
    ExpectShowing(4);
    EXPECT_EQ(game_.Clocks().White(), presentWhite) << "the game's own clocks come back, not the entry's";
    EXPECT_EQ(game_.Clocks().Black(), game_.Record()[4].BlackClock);
    EXPECT_TRUE(view_.clockRunning) << "and run on for the side to move";
    EXPECT_EQ(game_.Clocks().Side(), 0);
    Advance(1000);
    game_.ClockTick();
    EXPECT_EQ(game_.Clocks().White(), presentWhite + 1000);

    // No step while a search is on the stack.
    ASSERT_TRUE(game_.StartHint());
    game_.ShowRecordedPly(1);
    game_.CancelSearch();
    EXPECT_EQ(game_.Record().Ply(), 4);
}

TEST_F(Flow, TheRecordedMoveKeepsTheRecordAnotherMoveCutsIt) {
    PlayFourPlies();
    const std::vector<std::string> lines = view_.lines;
    game_.ShowRecordedPly(0);
    Play("c3d4");  // as recorded
    EXPECT_EQ(game_.Record().Length(), 4);
    EXPECT_EQ(view_.lines, lines) << "the list keeps its lines";
    ExpectShowing(1);
    EXPECT_EQ(game_.Clocks().White(), game_.Record()[1].WhiteClock);
    EXPECT_FALSE(view_.clockRunning);

    Play("f6e5");  // the record held f6g5
    EXPECT_EQ(game_.Record().Length(), 2);
    EXPECT_EQ(view_.lines, (std::vector<std::string>{lines[0], lines[1], "       f6-e5"}));
    ExpectShowing(2);
    EXPECT_EQ(game_.Record()[2].WhiteClock, game_.Record()[1].WhiteClock) << "play goes on from the entry's clocks";
    EXPECT_EQ(game_.Record()[2].BlackClock, game_.Record()[1].BlackClock);
    EXPECT_TRUE(view_.clockRunning);
    EXPECT_EQ(game_.Clocks().Side(), 0);

    // Replaying the last recorded move from one ply back brings the game's
    // own clocks back and starts them.
    Advance(700);
    game_.ClockTick();
    const std::int32_t presentWhite = game_.Clocks().White();
    game_.ShowRecordedPly(1);
    Play("f6e5");
    EXPECT_EQ(game_.Record().Length(), 2);
    EXPECT_EQ(game_.Clocks().White(), presentWhite);
    EXPECT_TRUE(view_.clockRunning);
}

TEST_F(Flow, TheComputerWaitsInsideTheRecordUntilTakeOverOrAMoveOnTheBoard) {
    game_.NewGame(ComputerPlays(1));
    EXPECT_FALSE(game_.ComputerToMove()) << "White is the player's";
    Play("c3d4");
    ComputerMoves();
    const std::string recorded = MoveToLongText(game_.Record()[1].NextMove);

    game_.ShowRecordedPly(1);
    EXPECT_FALSE(game_.ComputerToMove()) << "no computer's turn inside the record";
    game_.TakeOver();
    ComputerMoves();
    EXPECT_EQ(MoveToLongText(game_.Record()[1].NextMove), recorded) << "the same search";
    EXPECT_EQ(game_.Record().Length(), 2);
    EXPECT_TRUE(view_.clockRunning);

    // Taking back two plies and playing another move cuts the record there
    // and gives the computer its turn.
    game_.ShowRecordedPly(0);
    EXPECT_FALSE(game_.ComputerToMove());
    Play("a3b4");
    EXPECT_EQ(game_.Record().Length(), 1);
    EXPECT_EQ(view_.lines, (std::vector<std::string>{"heading", "1. a3-b4"}));
    EXPECT_TRUE(game_.ComputerToMove());
}

// After an opened game the computer did not move until Computer move was
// pressed: where it is the computer's turn at the game's last ply, it takes
// it; inside the record it still waits.
TEST_F(Flow, AnOpenedGameGoesOnWithTheComputersTurn) {
    game_.NewGame(NobodyPlays());
    Play("c3d4");
    const std::string black = PositionOf({{"a7", 'b'}, {"h2", 'w'}, {"c3", 'w'}}, 'b');
    Open(black, 1);
    EXPECT_EQ(SavedGames(), 1u) << "the game left behind was saved";
    EXPECT_EQ(game_.Settings().PlayerName, "Юзер") << "the file's name, read as Windows-1251";
    EXPECT_EQ(view_.lines.size(), 1u);
    EXPECT_TRUE(view_.computerTurns);
    EXPECT_TRUE(game_.ComputerToMove()) << "Black, the computer, is to move";
    ComputerMoves();
    EXPECT_EQ(game_.Record().Length(), 1);

    Open(black, 0);
    EXPECT_EQ(SavedGames(), 2u) << "the computer's move changed the opened game";
    EXPECT_FALSE(game_.ComputerToMove()) << "Black is the player's";
    Play("a7b6");
    EXPECT_TRUE(game_.ComputerToMove());

    Open(black, 2);
    EXPECT_FALSE(game_.ComputerToMove()) << "the computer does not play";

    // A game opened with moves is shown at its end, where White, the
    // computer, is to move.
    Open(black, 0);
    Play("a7b6");
    GameFile played = RecordedGame(game_.Record());
    played.HasSettings = true;
    played.ComputerSide = 0;
    played.ControlMode = 2;
    played.MaxDepth = 2;
    game_.OpenGame(played);
    EXPECT_EQ(game_.Record().Ply(), 1);
    EXPECT_TRUE(game_.ComputerToMove());
}

// An opened game that was already over showed no result, and a computer
// holding the side to move had nothing to play.
TEST_F(Flow, AnOpenedGameThatIsOverEndsAtOnce) {
    Open(PositionOf({{"b8", 'b'}}, 'w'), 0);  // White, the computer, has nothing left
    EXPECT_EQ(view_.ends, (std::vector<GameOutcome>{{GameEnd::BlackWins, EndReason::NoMove}}));
    EXPECT_EQ(view_.openedEnds, view_.ends) << "told as the news of an opened game";
    EXPECT_FALSE(view_.computerTurns);
    EXPECT_FALSE(view_.clockRunning);
    game_.TakeOver();
    EXPECT_FALSE(game_.ComputerToMove());

    Open(PositionOf({{"h2", 'b'}, {"g1", 'w'}, {"e1", 'w'}}, 'b'), 2);
    EXPECT_EQ(view_.ends.back().End, GameEnd::WhiteWins);
    EXPECT_EQ(view_.ends.size(), 2u);
}

// Leaving an opened game that nobody played on wrote it to the games a
// second time.
TEST_F(Flow, AnOpenedGameIsSavedAgainOnlyOnceAPlyChangedIt) {
    game_.NewGame(NobodyPlays());
    Play("c3d4");
    Play("f6g5");
    const GameFile played = RecordedGame(game_.Record());
    game_.NewGame(NobodyPlays());
    ASSERT_EQ(SavedGames(), 1u);

    game_.OpenGame(played);
    game_.ShowRecordedPly(1);
    Play("f6g5");  // the recorded move again: the game is still the file's
    game_.NewGame(NobodyPlays());
    EXPECT_EQ(SavedGames(), 1u);

    game_.OpenGame(played);
    Play("g3h4");
    game_.NewGame(NobodyPlays());
    EXPECT_EQ(SavedGames(), 2u);
}

TEST_F(Flow, TheGameEndsWhenTheSideToMoveHasNoMoveAndMayBePlayedOnFromEarlier) {
    game_.NewGame(ComputerPlays(1));
    // White has two captures of c5: to b6 leaves Black's a3 without a move,
    // to b4 gives it a capture back.
    Open(PositionOf({{"a3", 'b'}, {"c5", 'b'}, {"b2", 'w'}, {"c1", 'w'}, {"d4", 'w'}, {"d6", 'w'}}, 'w'), 1);
    Play("d4:c5:b6");
    EXPECT_EQ(view_.ends, (std::vector<GameOutcome>{{GameEnd::WhiteWins, EndReason::NoMove}}));
    EXPECT_TRUE(view_.openedEnds.empty()) << "an end that came in play";
    EXPECT_FALSE(view_.clockRunning);
    EXPECT_FALSE(view_.computerTurns);
    EXPECT_FALSE(game_.ComputerToMove()) << "nothing to think about";

    game_.ShowRecordedPly(0);
    EXPECT_FALSE(view_.clockRunning) << "through a finished game the clocks stay stopped";
    game_.ShowRecordedPly(1);
    EXPECT_FALSE(view_.clockRunning) << "also at its end";
    game_.ShowRecordedPly(0);
    Play("d6:c5:b4");
    EXPECT_EQ(game_.Record().Length(), 1);
    EXPECT_TRUE(view_.clockRunning);
    EXPECT_TRUE(game_.ComputerToMove()) << "the computer plays again";
    EXPECT_EQ(view_.ends.size(), 1u);
}

TEST_F(Flow, ANewGameSavesTheOneLeftBehindOrChangesNothing) {
    game_.NewGame(NobodyPlays());
    Play("c3d4");
    // A file where the games folder belongs: the save fails, the game stays.
    fs::remove_all(folder_ / "games");
    std::ofstream(folder_ / "games") << "in the way";
    EXPECT_THROW(game_.NewGame(NobodyPlays()), IoError);
    EXPECT_EQ(game_.Record().Length(), 1);
    EXPECT_EQ(view_.lines.size(), 2u);
    fs::remove(folder_ / "games");

    GameSettings timed = ComputerPlays(0);
    timed.Control = ClockControl::Time;
    timed.TimeMinutes = 3;
    game_.NewGame(timed);
    EXPECT_EQ(SavedGames(), 1u);
    EXPECT_EQ(game_.Record().Length(), 0);
    EXPECT_EQ(PositionToString(game_.Shown()), game_.Record().StartPosition());
    EXPECT_EQ(view_.lines.size(), 1u);
    EXPECT_EQ(game_.Clocks().White(), 180000);
    EXPECT_EQ(game_.Clocks().Black(), 180000);
    EXPECT_EQ(ComputerSideByte(game_.Settings().Computer), 0);
    EXPECT_TRUE(game_.ComputerToMove());
}

TEST_F(Flow, ABrokenBookLineIsNamedAndTheGameStartsWhereItStopped) {
    OpeningBook book;
    book.fill("c3d4 f6g5 x9y9 g3h4");
    game_.SetBook(book);
    GameSettings s = NobodyPlays();
    s.RandomOpening = 1;
    const BookOpeningResult opening = game_.NewGame(s);
    EXPECT_FALSE(opening.ok);
    EXPECT_GE(opening.line, 1);
    EXPECT_LE(opening.line, BookLines);
    EXPECT_EQ(opening.badToken, "x9y9");
    EXPECT_EQ(game_.Record().StartPosition(), PositionToString(game_.Shown()));
    EXPECT_EQ(game_.Shown().SideToMove, 0);
    EXPECT_EQ(game_.Record().Length(), 0);
}

// A position set up by hand or pasted as FEN starts a game as an opened one
// does, under the settings in force; a position no game can start from
// changes nothing.
TEST_F(Flow, ASetUpPositionStartsAGameUnderTheSettingsInForce) {
    GameSettings timed = ComputerPlays(1);
    timed.Control = ClockControl::Time;
    timed.TimeMinutes = 3;
    game_.NewGame(timed);
    Play("c3d4");
    const std::string before = PositionToString(game_.Shown());
    for (const std::string& bad : {PositionOf({{"d8", 'w'}, {"a7", 'b'}}, 'w'),
                                   PositionOf({{"h2", 'b'}, {"g1", 'w'}}, 'b'), std::string("W:Wc3:Bf6")}) {
        EXPECT_FALSE(game_.StartFromPosition(bad).Ok()) << bad;
        EXPECT_EQ(game_.Record().Length(), 1) << bad;
        EXPECT_EQ(PositionToString(game_.Shown()), before) << bad;
        EXPECT_EQ(SavedGames(), 0u) << bad;
    }

    // A study with Black, the computer's side, to move.
    const std::string study = PositionOf({{"c3", 'w'}, {"e3", 'w'}, {"h6", 'W'}, {"b8", 'b'}, {"d8", 'b'}}, 'b');
    Advance(5000);
    game_.ClockTick();
    ASSERT_TRUE(game_.StartFromPosition(study).Ok());
    EXPECT_EQ(SavedGames(), 1u) << "the game left behind was saved";
    EXPECT_EQ(game_.Record().StartPosition(), study);
    EXPECT_EQ(PositionToString(game_.Shown()), study);
    EXPECT_EQ(game_.Record().Length(), 0);
    EXPECT_EQ(view_.lines.size(), 1u);
    EXPECT_EQ(LegalMoveCount(game_.Shown()), static_cast<int>(game_.LegalMoves().size()))
        << "ply 0's moves are the study's";
    EXPECT_EQ(ComputerSideByte(game_.Settings().Computer), 1);
    EXPECT_EQ(ControlModeByte(game_.Settings().Control), 1);
    EXPECT_EQ(game_.Settings().PlayerName, "Юзер");
    EXPECT_EQ(game_.Clocks().White(), 180000);
    EXPECT_EQ(game_.Clocks().Black(), 180000);
    EXPECT_FALSE(view_.clockRunning);
    EXPECT_TRUE(game_.ComputerToMove()) << "Black, the computer's side, is to move";
    Play("b8a7");

    // Out as FEN and back in; out as PDN, with the FEN in square names.
    game_.ShowRecordedPly(0);
    const std::string fen = game_.ShownFen();
    EXPECT_EQ(fen, "B:WKh6,c3,e3:Bb8,d8");
    const GameFileRead pdn = ReadGameText(game_.GamePdnText());  // as pasted
    ASSERT_TRUE(pdn.Ok) << pdn.Problem;
    EXPECT_EQ(pdn.Game.StartPosition, study);
    EXPECT_EQ(pdn.Game.Moves.size(), 1u);
    const GameFileRead kvg = ReadGameText(KvgText(game_.SavedGame()));
    ASSERT_TRUE(kvg.Ok) << kvg.Problem;
    EXPECT_TRUE(kvg.Game.HasSettings) << "a pasted .kvg text is read as one";
    EXPECT_NE(game_.GamePdnText().find("[FEN \"B:WKh6,c3,e3:Bb8,d8\"]"), std::string::npos);
    const std::string file = (folder_ / "studies.pdn").string();
    game_.AppendGameTo(file);
    game_.AppendGameTo(file);
    EXPECT_EQ(ListGamesInFile(file).size(), 2u);

    const FenRead pasted = ReadFen(fen);
    ASSERT_TRUE(pasted.Ok()) << pasted.Problem;
    ASSERT_TRUE(game_.StartFromPosition(pasted.Position).Ok());
    EXPECT_EQ(PositionToString(game_.Shown()), study);
    EXPECT_EQ(SavedGames(), 2u);
}

TEST_F(Flow, AHintSuggestsALegalMoveUnderTheControlInForceAndPlaysNothing) {
    GameSettings timed = ComputerPlays(1);
    timed.Control = ClockControl::Time;
    GameSettings deep = ComputerPlays(1);
    deep.MaxDepth = 99;
    constexpr std::int32_t DepthControlBudget = 30'720'000;
    struct Case {
        const char* what;
        GameSettings settings;
        bool stop;  // Stop is pressed as soon as the hint starts
        std::int32_t budget;
    };
    const Case cases[] = {
        {"time control", timed, false, HintBudgetMs},
        {"depth control against the computer", ComputerPlays(1), false, DepthControlBudget},
        {"two players at the board", NobodyPlays(), false, HintBudgetMs},
        {"depth 99, stopped", deep, true, DepthControlBudget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game_.NewGame(c.settings);
        // Between two players the hint comes in the middle of a game.
        if (c.settings.TwoPlayers()) {
            Play("c3d4");
            Play("f6g5");
        }
        const std::string position = PositionToString(game_.Shown());
        const std::uint64_t key = game_.Shown().HashKey;
        const std::vector<std::string> lines = view_.lines;
        const std::int32_t length = game_.Record().Length(), white = game_.Clocks().White(),
                           black = game_.Clocks().Black();

        view_.searchLines.clear();
        ASSERT_TRUE(game_.StartHint()) << c.what;
        if (c.stop) game_.Stop();
        // Once the search has begun, a budget is spent at once on the
        // hand-driven clock.
        const std::size_t ends = view_.searchEnds.size();
        ASSERT_TRUE(view_.RunTasksUntil([&] { return !view_.searchLines.empty() || view_.searchEnds.size() > ends; }));
        Advance(HintBudgetMs + 1);
        const SearchOutcome outcome = FinishSearch();
        ASSERT_EQ(outcome.Task, SearchTask::Hint);
        ASSERT_TRUE(outcome.Found);
        const Move hint = outcome.BestMove;
        EXPECT_EQ(game_.SearchWorker().TimeBudget, c.budget) << c.what;
        bool legal = false;
        for (const Move& m : game_.LegalMoves()) legal = legal || MoveToLongText(m) == MoveToLongText(hint);
        EXPECT_TRUE(legal) << c.what << ": " << MoveToLongText(hint);
        EXPECT_EQ(PositionToString(game_.Shown()), position) << c.what;
        EXPECT_EQ(game_.Shown().HashKey, key) << c.what;
        EXPECT_EQ(game_.Record().Length(), length) << c.what;
        EXPECT_EQ(view_.lines, lines) << c.what;
        EXPECT_EQ(game_.Clocks().White(), white) << c.what;
        EXPECT_EQ(game_.Clocks().Black(), black) << c.what;
    }

    // No hint on the computer's turn, in a finished game, or during a search.
    game_.NewGame(ComputerPlays(0));
    EXPECT_FALSE(game_.CanHint()) << "White is the computer's";
    EXPECT_FALSE(game_.StartHint());
    EXPECT_FALSE(game_.Thinking());
    Open(PositionOf({{"h2", 'b'}, {"g1", 'w'}}, 'b'), 0);
    EXPECT_FALSE(game_.CanHint()) << "Black has no move";
    game_.NewGame(NobodyPlays());
    EXPECT_TRUE(game_.CanHint());
    ASSERT_TRUE(game_.StartHint());
    EXPECT_FALSE(game_.CanHint());
    game_.CancelSearch();
}

}  // namespace

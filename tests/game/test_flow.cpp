// The flow of a game without a window: moves into the record, the clocks,
// stepping through the record, the computer's turns, new and opened games.
#include <fstream>

#include "game/flow_fixture.h"

using namespace korvel;
using namespace korvel::test;

namespace {

TEST(GameTexts, ClockTextsAndMoveListLines) {
    struct ClockCase {
        std::int32_t ms;
        const char* text;
    };
    for (const ClockCase& c : {ClockCase{0, "00:00:00"}, ClockCase{299999, "00:04:59"},
                               ClockCase{3600000, "01:00:00"}, ClockCase{360000000, "100:00:00"},
                               ClockCase{30720000, "08:32:00"}, ClockCase{-1500, "-00:00:01"},
                               ClockCase{-1, "-00:00:00"}})
        EXPECT_EQ(ClockText(c.ms), c.text) << c.ms;

    tmove m{};
    m.From = 28;
    m.To = 24;
    EXPECT_EQ(MoveListLine(1, m), "1. c3d4");
    EXPECT_EQ(MoveListLine(2, m), "       c3d4");
    EXPECT_EQ(MoveListLine(17, m), "9. c3d4");
    EXPECT_EQ(MoveListLine(19, m), "10. c3d4");
    EXPECT_EQ(MoveListLine(20, m), "       c3d4");
}

TEST_F(Flow, ClocksRunForTheSideToMoveFromTheFirstMoveOn) {
    game_.NewGame(NobodyPlays());  // depth control: the clocks count up from zero
    EXPECT_EQ(WhiteClock, 0);
    EXPECT_FALSE(view_.clockRunning);
    Advance(5000);
    Play("c3d4");
    EXPECT_EQ(WhiteClock, 0) << "the first move's time is not counted";
    EXPECT_TRUE(view_.clockRunning);
    EXPECT_EQ(ClockSide, 1);
    Advance(1500);
    game_.ClockTick();
    EXPECT_EQ(BlackClock, 1500);
    Advance(700);  // not charged: the move hands the clock over untouched
    Play("f6g5");
    EXPECT_EQ(BlackClock, 1500);
    EXPECT_EQ(Game[2].BlackClock, 1500);
    Advance(2000);
    game_.ClockTick();
    EXPECT_EQ(WhiteClock, 2000);

    // Under time control they count down from the minutes, past zero.
    GameSettings timed = NobodyPlays();
    timed.ControlMode = 1;
    timed.TimeMinutes = 1;
    game_.NewGame(timed);
    EXPECT_EQ(WhiteClock, 60000);
    EXPECT_EQ(MaxDepth, 99) << "time control searches as deep as the time allows";
    Play("c3d4");
    Advance(61500);
    game_.ClockTick();
    EXPECT_EQ(BlackClock, -1500);
    Play("f6g5");
    EXPECT_EQ(GamePly, 2) << "play goes on";
}

TEST_F(Flow, SteppingShowsEachPlyWithItsClocksAndTheGamesOwnClocksWait) {
    PlayFourPlies();
    ASSERT_EQ(Game[4].WhiteClock, 3000);
    ASSERT_EQ(Game[4].BlackClock, 2000 + 4000);
    const std::int32_t presentWhite = WhiteClock;
    ASSERT_EQ(presentWhite, 8000);
    ExpectShowing(4);

    game_.ShowRecordedPly(3);
    ExpectShowing(3);
    EXPECT_EQ(WhiteClock, Game[3].WhiteClock);
    EXPECT_EQ(BlackClock, Game[3].BlackClock);
    EXPECT_FALSE(view_.clockRunning) << "the clocks stand still inside the record";
    EXPECT_EQ(GameLength, 4);
    EXPECT_EQ(view_.lines.size(), 5u);

    for (std::int32_t ply : {0, 1, 2}) {
        game_.ShowRecordedPly(ply);
        ExpectShowing(ply);
        EXPECT_EQ(WhiteClock, Game[ply].WhiteClock);
        EXPECT_EQ(BlackClock, Game[ply].BlackClock);
    }
    game_.ShowRecordedPly(-3);
    ExpectShowing(0);
    game_.ShowRecordedPly(2);

    Advance(60000);  // time spent looking back is charged to nobody
    game_.ShowRecordedPly(99);
    ExpectShowing(4);
    EXPECT_EQ(WhiteClock, presentWhite) << "the game's own clocks come back, not the entry's";
    EXPECT_EQ(BlackClock, Game[4].BlackClock);
    EXPECT_TRUE(view_.clockRunning) << "and run on for the side to move";
    EXPECT_EQ(ClockSide, 0);
    Advance(1000);
    game_.ClockTick();
    EXPECT_EQ(WhiteClock, presentWhite + 1000);

    // No step while a search is on the stack.
    Thinking = true;
    game_.ShowRecordedPly(1);
    Thinking = false;
    EXPECT_EQ(GamePly, 4);
}

TEST_F(Flow, TheRecordedMoveKeepsTheRecordAnotherMoveCutsIt) {
    PlayFourPlies();
    const std::vector<std::string> lines = view_.lines;
    game_.ShowRecordedPly(0);
    Play("c3d4");  // as recorded
    EXPECT_EQ(GameLength, 4);
    EXPECT_EQ(view_.lines, lines) << "the list keeps its lines";
    ExpectShowing(1);
    EXPECT_EQ(WhiteClock, Game[1].WhiteClock);
    EXPECT_FALSE(view_.clockRunning);

    Play("f6e5");  // the record held f6g5
    EXPECT_EQ(GameLength, 2);
    EXPECT_EQ(view_.lines, (std::vector<std::string>{lines[0], lines[1], "       f6e5"}));
    ExpectShowing(2);
    EXPECT_EQ(Game[2].WhiteClock, Game[1].WhiteClock) << "play goes on from the entry's clocks";
    EXPECT_EQ(Game[2].BlackClock, Game[1].BlackClock);
    EXPECT_TRUE(view_.clockRunning);
    EXPECT_EQ(ClockSide, 0);

    // Replaying the last recorded move from one ply back brings the game's
    // own clocks back and starts them.
    Advance(700);
    game_.ClockTick();
    const std::int32_t presentWhite = WhiteClock;
    game_.ShowRecordedPly(1);
    Play("f6e5");
    EXPECT_EQ(GameLength, 2);
    EXPECT_EQ(WhiteClock, presentWhite);
    EXPECT_TRUE(view_.clockRunning);
}

TEST_F(Flow, TheComputerWaitsInsideTheRecordUntilTakeOverOrAMoveOnTheBoard) {
    game_.NewGame(ComputerPlays(1));
    EXPECT_FALSE(game_.ComputerToMove()) << "White is the player's";
    Play("c3d4");
    ASSERT_TRUE(game_.ComputerToMove());
    tmove reply{};
    ASSERT_TRUE(game_.ThinkComputerMove(reply));
    game_.ApplyMove(reply);
    const std::string recorded = MoveToLongText(Game[1].Move);

    game_.ShowRecordedPly(1);
    EXPECT_FALSE(game_.ComputerToMove()) << "no computer's turn inside the record";
    game_.TakeOver();
    ASSERT_TRUE(game_.ComputerToMove());
    ASSERT_TRUE(game_.ThinkComputerMove(reply));
    game_.ApplyMove(reply);
    EXPECT_EQ(MoveToLongText(Game[1].Move), recorded) << "the same search";
    EXPECT_EQ(GameLength, 2);
    EXPECT_TRUE(view_.clockRunning);

    // Taking back two plies and playing another move cuts the record there
    // and gives the computer its turn.
    game_.ShowRecordedPly(0);
    EXPECT_FALSE(game_.ComputerToMove());
    Play("a3b4");
    EXPECT_EQ(GameLength, 1);
    EXPECT_EQ(view_.lines, (std::vector<std::string>{"heading", "1. a3b4"}));
    EXPECT_TRUE(game_.ComputerToMove());
}

TEST_F(Flow, AnOpenedGameWaitsForTheBoardOrTheTakeOver) {
    game_.NewGame(NobodyPlays());
    Play("c3d4");
    const std::string black = PositionOf({{"a7", 'b'}, {"h2", 'w'}, {"c3", 'w'}}, 'b');
    Open(black, 1);
    EXPECT_EQ(SavedGames(), 1u) << "the game left behind was saved";
    EXPECT_EQ(PlayerName, "Юзер") << "the file's name, read as Windows-1251";
    EXPECT_EQ(view_.lines.size(), 1u);
    EXPECT_TRUE(view_.computerTurns);
    EXPECT_FALSE(game_.ComputerToMove()) << "the player is looking at the game";
    game_.TakeOver();
    EXPECT_TRUE(game_.ComputerToMove());

    Open(black, 0);
    EXPECT_EQ(SavedGames(), 1u) << "a game without a move is not saved";
    Play("a7b6");
    EXPECT_TRUE(game_.ComputerToMove()) << "a move on the board lets the computer play";
}

TEST_F(Flow, TheGameEndsWhenTheSideToMoveHasNoMoveAndMayBePlayedOnFromEarlier) {
    game_.NewGame(ComputerPlays(1));
    // White has two captures of c5: to b6 leaves Black's a3 without a move,
    // to b4 gives it a capture back.
    Open(PositionOf({{"a3", 'b'}, {"c5", 'b'}, {"b2", 'w'}, {"c1", 'w'}, {"d4", 'w'}, {"d6", 'w'}},
                    'w'),
         1);
    Play("d4:c5:b6");
    EXPECT_EQ(view_.ends, (std::vector<tresult>{{GameEnd::WhiteWins, EndReason::NoMove}}));
    EXPECT_FALSE(view_.clockRunning);
    EXPECT_FALSE(view_.computerTurns);
    EXPECT_FALSE(game_.ComputerToMove()) << "nothing to think about";

    game_.ShowRecordedPly(0);
    EXPECT_FALSE(view_.clockRunning) << "through a finished game the clocks stay stopped";
    game_.ShowRecordedPly(1);
    EXPECT_FALSE(view_.clockRunning) << "also at its end";
    game_.ShowRecordedPly(0);
    Play("d6:c5:b4");
    EXPECT_EQ(GameLength, 1);
    EXPECT_TRUE(view_.clockRunning);
    EXPECT_TRUE(game_.ComputerToMove()) << "the computer plays again";
    EXPECT_EQ(view_.ends.size(), 1u);
}

TEST_F(Flow, ANewGameSavesTheOneLeftBehindOrChangesNothing) {
    game_.NewGame(NobodyPlays());
    Play("c3d4");
    // A file where the games folder belongs: the save fails, the game stays.
    std::ofstream(folder_ / "games") << "in the way";
    EXPECT_THROW(game_.NewGame(NobodyPlays()), IoError);
    EXPECT_EQ(GameLength, 1);
    EXPECT_EQ(view_.lines.size(), 2u);
    fs::remove(folder_ / "games");

    GameSettings timed = ComputerPlays(0);
    timed.ControlMode = 1;
    timed.TimeMinutes = 3;
    game_.NewGame(timed);
    EXPECT_EQ(SavedGames(), 1u);
    EXPECT_EQ(GameLength, 0);
    EXPECT_EQ(PositionToString(), StartPosition);
    EXPECT_EQ(view_.lines.size(), 1u);
    EXPECT_EQ(WhiteClock, 180000);
    EXPECT_EQ(BlackClock, 180000);
    EXPECT_EQ(ComputerSide, 0);
    EXPECT_TRUE(game_.ComputerToMove());
}

TEST_F(Flow, ABrokenBookLineIsNamedAndTheGameStartsWhereItStopped) {
    Book.fill("c3d4 f6g5 x9y9 g3h4");
    GameSettings s = NobodyPlays();
    s.RandomOpening = 1;
    const BookOpeningResult opening = game_.NewGame(s);
    EXPECT_FALSE(opening.ok);
    EXPECT_GE(opening.line, 1);
    EXPECT_LE(opening.line, BookLines);
    EXPECT_EQ(opening.badToken, "x9y9");
    EXPECT_EQ(StartPosition, PositionToString());
    EXPECT_EQ(SideToMove, 0);
    EXPECT_EQ(GameLength, 0);
}

}  // namespace

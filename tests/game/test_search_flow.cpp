// The game's searches on their own thread: what they deliver, in what order,
// and that a search left behind by the game delivers nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/move.h"
#include "flow_fixture.h"
#include "game/drawoffer.h"
#include "search/levels.h"

namespace korvel::test {
namespace {

std::string Text(const Move& m) { return MoveToLongText(m); }

// Under depth control to depth 99 on the hand-driven clock, a search ends
// only by Stop.
GameSettings EndlessComputer(std::uint8_t side) {
    GameSettings s = ComputerPlays(side);
    s.MaxDepth = 99;
    return s;
}

TEST_F(Flow, TheComputersMoveArrivesAsTasksAndIsPlayedOnTheGamesThread) {
    game_.NewGame(ComputerPlays(1));
    Play("c3d4");
    ASSERT_TRUE(game_.StartComputerMove());
    // Nothing of the game changes until its thread runs the tasks.
    EXPECT_TRUE(game_.Thinking());
    EXPECT_EQ(game_.Record().Ply(), 1);
    EXPECT_FALSE(game_.ComputerToMove());
    EXPECT_FALSE(game_.StartComputerMove());
    EXPECT_FALSE(game_.StartAnalysis());
    EXPECT_FALSE(game_.StartDrawOffer());

    const SearchOutcome outcome = FinishSearch();
    EXPECT_EQ(outcome.Task, SearchTask::ComputerMove);
    ASSERT_EQ(game_.Record().Ply(), 2);
    EXPECT_EQ(Text(game_.Record()[1].NextMove), Text(outcome.BestMove));
    ASSERT_FALSE(view_.searchLines.empty());
    EXPECT_EQ(Text(view_.searchLines.back().Line[0]), Text(outcome.BestMove));
    EXPECT_EQ(view_.lines.size(), 3u);
    EXPECT_TRUE(view_.clockRunning);
    EXPECT_EQ(game_.Clocks().Side(), 0);
}

// The level of the New game dialog: the computer's moves keep to its budget
// (under a depth that alone would take far more), a hint does not, and a
// saved game names it. (The level's move varies with the game's seed, so the
// hint is asked where the player surely has a choice.)
TEST_F(Flow, TheComputerPlaysAtTheChosenLevelAndTheGameFileSaysSo) {
    GameSettings settings = ComputerPlays(1);
    settings.MaxDepth = 8;
    settings.Level = 2;
    game_.NewGame(settings);
    EXPECT_EQ(game_.Level(), 2);
    // From the start, where the player has seven moves to choose from.
    ASSERT_TRUE(game_.StartHint());
    FinishSearch();
    EXPECT_GT(game_.SearchWorker().NodeCount, LevelTable[2].Nodes) << "a hint searches at full strength";

    Play("c3d4");
    ASSERT_TRUE(game_.StartComputerMove());
    ASSERT_TRUE(FinishSearch().Found);
    ASSERT_EQ(game_.Record().Ply(), 2);
    EXPECT_LE(game_.SearchWorker().NodeCount, LevelTable[2].Nodes);
    EXPECT_NE(game_.GamePdnText().find("[Level \"2\"]"), std::string::npos) << game_.GamePdnText();

    settings.Level = 0;
    game_.NewGame(settings);
    Play("c3d4");
    EXPECT_EQ(game_.GamePdnText().find("[Level"), std::string::npos);
}

// Past zero the clock says nothing of how long to think: ten minutes over
// are not ten minutes left, and the move comes after a short think.
TEST_F(Flow, OnAnOverdrawnClockTheComputerMovesQuickly) {
    GameSettings timed = ComputerPlays(1);
    timed.Control = ClockControl::Time;
    timed.TimeMinutes = 1;
    game_.NewGame(timed);
    game_.SetLossOnTime(false);  // the clock runs on past zero
    Play("c3d4");
    Advance(60000 + 600000);
    game_.ClockTick();
    ASSERT_LE(game_.Clocks().Black(), -600000);
    ASSERT_TRUE(game_.StartComputerMove());
    // Its first line: the search has begun counting its time.
    ASSERT_TRUE(view_.RunTasksUntil([&] { return !view_.searchLines.empty(); }));
    Advance(OverdrawnClockBudgetMs + 50);
    const SearchOutcome outcome = FinishSearch();
    EXPECT_TRUE(outcome.Found);
    EXPECT_EQ(game_.Record().Ply(), 2);
}

TEST_F(Flow, StopMakesTheComputerPlayItsBestMoveSoFar) {
    game_.NewGame(EndlessComputer(1));
    Play("c3d4");
    ASSERT_TRUE(game_.StartComputerMove());
    ASSERT_TRUE(view_.RunTasksUntil([&] { return !view_.searchLines.empty() && view_.searchLines.back().Depth >= 4; }));
    game_.Stop();
    const SearchOutcome outcome = FinishSearch();
    ASSERT_TRUE(outcome.Found);
    ASSERT_EQ(game_.Record().Ply(), 2);
    EXPECT_EQ(Text(game_.Record()[1].NextMove), Text(view_.searchLines.back().Line[0])) << "the last line's move";
    EXPECT_LT(view_.searchLines.back().Depth, 99);
}

TEST_F(Flow, ANewGameOrATakeBackDuringASearchDropsItsMove) {
    struct Case {
        const char* what;
        void (*cancel)(GameFlow&);
        std::int32_t ply, length;  // where the game then stands
    };
    const Case cases[] = {
        {"new game", [](GameFlow& game) { game.NewGame(NobodyPlays()); }, 0, 0},
        {"take-back", [](GameFlow& game) { game.TakeBack(); }, 0, 1},
    };
    for (const Case& c : cases) {
        game_.NewGame(EndlessComputer(1));
        Play("c3d4");
        view_.searchLines.clear();
        ASSERT_TRUE(game_.StartComputerMove()) << c.what;
        ASSERT_TRUE(view_.RunTasksUntil([&] { return !view_.searchLines.empty(); })) << c.what;
        const std::size_t delivered = view_.searchLines.size();

        c.cancel(game_);
        EXPECT_FALSE(game_.Thinking()) << c.what;
        view_.RunPendingTasks();  // what the old search had posted still
        EXPECT_EQ(view_.searchLines.size(), delivered) << c.what << ": no line after the cancel";
        EXPECT_TRUE(view_.searchEnds.empty()) << c.what;
        EXPECT_EQ(game_.Record().Ply(), c.ply) << c.what;
        EXPECT_EQ(game_.Record().Length(), c.length) << c.what;
    }

    // The next search runs as any.
    game_.NewGame(ComputerPlays(0));
    ComputerMoves();
    EXPECT_EQ(game_.Record().Ply(), 1);
}

TEST_F(Flow, AnalysisLinesArriveInTheOrderFoundAndPlayNothing) {
    game_.NewGame(NobodyPlays());  // depth 4
    Play("c3d4");
    const std::string position = PositionToString(game_.Shown());
    ASSERT_TRUE(game_.StartAnalysis());
    const SearchOutcome outcome = FinishSearch();
    EXPECT_EQ(outcome.Task, SearchTask::Analysis);
    EXPECT_EQ(PositionToString(game_.Shown()), position);
    EXPECT_EQ(game_.Record().Length(), 1);
    ASSERT_FALSE(view_.searchLines.empty());
    EXPECT_EQ(view_.searchLines.front().Depth, 1);
    EXPECT_EQ(view_.searchLines.back().Depth, 4);
    for (std::size_t k = 1; k < view_.searchLines.size(); ++k) {
        EXPECT_GE(view_.searchLines[k].Depth, view_.searchLines[k - 1].Depth) << k;
        EXPECT_GE(view_.searchLines[k].Nodes, view_.searchLines[k - 1].Nodes) << k;
    }
}

// White's man on a3 can only go round b4, d4, d2 and b2 and back, either
// way: two routes to one position, which the searches count apart but which
// is one move for whoever plays or asks, and a lone move needs no thinking.
constexpr const char* ManRoundARing = "......W.w.......bb..w...bb......w";

TEST_F(Flow, RoutesToOnePositionAreALoneMovePlayedHintedAndLookedPastAtOnce) {
    Open(ManRoundARing, 0);
    game_.TakeOver();
    ASSERT_TRUE(game_.StartComputerMove());
    EXPECT_EQ(Text(FinishSearch().BestMove), "a3:b4:d4:d2:b2:a3");
    EXPECT_TRUE(view_.searchLines.empty()) << "a search ran";
    ASSERT_EQ(game_.Record().Ply(), 1);
    EXPECT_EQ(Text(game_.Record()[0].NextMove), "a3:b4:d4:d2:b2:a3");

    Open(ManRoundARing, 1);
    view_.searchLines.clear();
    ASSERT_TRUE(game_.StartHint());
    const SearchOutcome hint = FinishSearch();
    EXPECT_EQ(hint.Task, SearchTask::Hint);
    EXPECT_EQ(Text(hint.BestMove), "a3:b4:d4:d2:b2:a3");
    EXPECT_TRUE(view_.searchLines.empty()) << "a search ran";

    // A draw offer is weighed past forced moves: here past the one move, to
    // Black without a piece.
    Position position;
    SetPosition(position, ManRoundARing);
    const auto moves = std::make_unique<MoveStack>();
    const DrawOfferRoot offer = DrawOfferRootFor(position, 0, *moves);
    EXPECT_TRUE(offer.Lost);
    EXPECT_FALSE(offer.ForSide);
}

}  // namespace
}  // namespace korvel::test

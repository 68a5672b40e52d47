// The analysis follows the board: stepping through the record while it runs
// moves it to the position shown, and nothing of the position left shows up.
#include <chrono>
#include <string>
#include <thread>

#include "engine/move.h"
#include "flow_fixture.h"
#include "notation/fen.h"

namespace korvel::test {
namespace {

// Whether m is a legal move of the position shown.
bool LegalHere(const GameFlow& game, const Move& m) {
    for (const Move& legal : game.LegalMoves())
        if (MoveToLongText(legal) == MoveToLongText(m)) return true;
    return false;
}

class AnalysisFollows : public Flow {
protected:
    // Four plies between two people, analysed without end (depth 99 on the
    // hand-driven clock: only Stop ends it).
    void AnalyseAfterFourPlies() {
        GameSettings endless = NobodyPlays();
        endless.MaxDepth = 99;
        game_.NewGame(endless);
        for (const char* ply : {"c3d4", "f6g5", "g3h4", "g7f6"}) Play(ply);
        ASSERT_TRUE(game_.StartAnalysis());
        ASSERT_TRUE(view_.RunTasksUntil([&] { return !view_.searchLines.empty(); }));
    }
    // Steps to ply and waits for the new analysis's first lines: each of them
    // must begin with a move of the position now shown.
    void StepAndExpectLinesOfTheShownPosition(std::int32_t ply) {
        const std::string record = KvgText(game_.SavedGame());
        const int moved = view_.analysisMoves;
        game_.ShowRecordedPly(ply);
        ASSERT_EQ(game_.Record().Ply(), ply);
        EXPECT_EQ(view_.analysisMoves, moved + 1);
        EXPECT_TRUE(game_.Analysing());
        const std::size_t before = view_.searchLines.size();
        ASSERT_TRUE(view_.RunTasksUntil([&] { return view_.searchLines.size() >= before + 3; }));
        for (std::size_t k = before; k < view_.searchLines.size(); ++k) {
            const SearchReport& line = view_.searchLines[k];
            ASSERT_GT(line.LineLength, 0);
            EXPECT_TRUE(LegalHere(game_, line.Line[0])) << "line " << k << " at ply " << ply;
        }
        EXPECT_EQ(KvgText(game_.SavedGame()), record);  // the analysis never plays
        EXPECT_EQ(game_.Record().Length(), 4);
        EXPECT_TRUE(view_.searchEnds.empty());
    }
};

// White's and Black's moves never coincide, so a line of the position left
// behind one ply ago would start with a move that is no move here.
TEST_F(AnalysisFollows, SteppingBackAndForthRestartsItOnTheShownPosition) {
    AnalyseAfterFourPlies();
    StepAndExpectLinesOfTheShownPosition(3);
    StepAndExpectLinesOfTheShownPosition(0);
    StepAndExpectLinesOfTheShownPosition(1);
    StepAndExpectLinesOfTheShownPosition(4);
    // Stop ends it as before, where it stands.
    game_.Stop();
    const SearchOutcome outcome = FinishSearch();
    EXPECT_EQ(outcome.Task, SearchTask::Analysis);
    EXPECT_EQ(view_.searchEnds.size(), 1U);
    EXPECT_EQ(game_.Record().Ply(), 4);
}

TEST_F(AnalysisFollows, SteppingWithoutAnAnalysisStartsNothing) {
    game_.NewGame(NobodyPlays());
    for (const char* ply : {"c3d4", "f6g5"}) Play(ply);
    game_.ShowRecordedPly(1);
    EXPECT_EQ(game_.Record().Ply(), 1);
    EXPECT_FALSE(game_.Thinking());
    EXPECT_EQ(view_.analysisMoves, 0);
    EXPECT_TRUE(view_.searchLines.empty());
}

// After b6-c5 White's one move is d4:b6. Its analysis has nothing to
// search, yet it lasts until Stop, so that stepping on still moves it (a
// forced capture used to end the analysis at once, leaving the board).
TEST_F(AnalysisFollows, ALoneMoveKeepsItUntilStop) {
    GameSettings endless = NobodyPlays();
    endless.MaxDepth = 99;
    game_.NewGame(endless);
    for (const char* ply : {"c3d4", "f6g5", "g3h4", "g7f6", "b2c3", "h8g7", "c3b4", "b6c5"}) Play(ply);
    ASSERT_EQ(LegalMoveCount(game_.Shown()), 1);
    ASSERT_TRUE(game_.StartAnalysis());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // room for an end that should not come
    view_.RunPendingTasks();
    EXPECT_TRUE(game_.Analysing());
    EXPECT_TRUE(view_.searchEnds.empty());
    EXPECT_TRUE(view_.searchLines.empty());
    game_.ShowRecordedPly(7);
    EXPECT_EQ(view_.analysisMoves, 1);
    ASSERT_TRUE(view_.RunTasksUntil([&] { return !view_.searchLines.empty(); }));
    EXPECT_TRUE(LegalHere(game_, view_.searchLines.back().Line[0]));
    game_.ShowRecordedPly(8);
    game_.Stop();
    const SearchOutcome outcome = FinishSearch();
    EXPECT_EQ(outcome.Task, SearchTask::Analysis);
    EXPECT_TRUE(outcome.Found);
    EXPECT_EQ(MoveToLongText(outcome.BestMove), MoveToLongText(game_.LegalMoves()[0]));
    EXPECT_EQ(view_.searchEnds.size(), 1U);
    EXPECT_EQ(game_.Record().Length(), 8);
}

// White's one move, e3:c5, leaves Black's men on the edge without a move,
// each blocked two deep: the game ends there. The analysis of that lone
// move waits for a step; stepped onto the end, it ends with no move found.
TEST_F(AnalysisFollows, APositionWithoutAMoveEndsIt) {
    const FenRead fen = ReadFen("W:Wb6,e3,f4,g5:Ba7,d4,h6");
    ASSERT_TRUE(fen.Ok()) << fen.Problem;
    GameFile file;
    file.StartPosition = fen.Position;
    file.HasSettings = true;
    file.ComputerSide = 2;
    file.ControlMode = 2;
    file.MaxDepth = 99;
    game_.OpenGame(file);
    ASSERT_EQ(LegalMoveCount(game_.Shown()), 1);
    game_.ApplyMove(game_.LegalMoves()[0]);
    ASSERT_TRUE(game_.Finished());
    game_.ShowRecordedPly(0);
    ASSERT_TRUE(game_.StartAnalysis());
    game_.ShowRecordedPly(1);
    const SearchOutcome outcome = FinishSearch();
    EXPECT_EQ(outcome.Task, SearchTask::Analysis);
    EXPECT_FALSE(outcome.Found);
    EXPECT_EQ(view_.analysisMoves, 1);
    EXPECT_EQ(view_.searchEnds.size(), 1U);
    EXPECT_EQ(game_.Record().Ply(), 1);
    EXPECT_TRUE(game_.Finished());
}

}  // namespace
}  // namespace korvel::test

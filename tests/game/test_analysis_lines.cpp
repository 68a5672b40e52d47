// The analysis looks for the best few lines when asked to, and only the
// analysis: the computer's moves and hints keep searching for one.
#include <set>
#include <string>

#include "engine/move.h"
#include "flow_fixture.h"

namespace korvel::test {
namespace {

class AnalysisLines : public Flow {
protected:
    // Two plies between two people, analysed without end.
    void StartGame(bool classicEngine = false) {
        GameSettings endless = NobodyPlays();
        endless.MaxDepth = 99;
        endless.ClassicEngine = classicEngine;
        game_.NewGame(endless);
        for (const char* ply : {"c3d4", "f6g5"}) Play(ply);
    }
    // Runs the analysis's news until, from report `from` on, an iteration
    // has given lines lines; the reports of that iteration, by line.
    std::vector<SearchReport> WaitForIteration(int lines, std::size_t from = 0) {
        std::vector<SearchReport> iteration;
        const bool done = view_.RunTasksUntil([&] {
            for (std::size_t k = from; k < view_.searchLines.size(); ++k)
                if (view_.searchLines[k].LineIndex == lines - 1 && k + 1 >= from + static_cast<std::size_t>(lines)) {
                    iteration.assign(view_.searchLines.begin() + static_cast<std::ptrdiff_t>(k + 1 - lines),
                                     view_.searchLines.begin() + static_cast<std::ptrdiff_t>(k + 1));
                    return true;
                }
            return false;
        });
        EXPECT_TRUE(done) << "no iteration of " << lines << " lines";
        return iteration;
    }
    // Every report from `from` on is of one of the first lines lines.
    void ExpectNoLineBeyond(int lines, std::size_t from) {
        for (std::size_t k = from; k < view_.searchLines.size(); ++k)
            EXPECT_LT(view_.searchLines[k].LineIndex, lines) << "report " << k;
    }
};

// An iteration's lines come best first, each with another first move, and
// at the same depth; the classic engine, which finds only one, leaves the
// analysis of several to the selective search.
TEST_F(AnalysisLines, AnIterationGivesTheLinesBestFirstWithDistinctMoves) {
    for (const bool classic : {false, true}) {
        SCOPED_TRACE(classic ? "classic engine" : "selective engine");
        view_.searchLines.clear();
        StartGame(classic);
        game_.SetAnalysisLines(3);
        ASSERT_TRUE(game_.StartAnalysis());
        const std::vector<SearchReport> iteration = WaitForIteration(3);
        ASSERT_EQ(iteration.size(), 3U);
        std::set<std::string> firstMoves;
        for (int k = 0; k < 3; ++k) {
            const SearchReport& line = iteration[static_cast<std::size_t>(k)];
            EXPECT_EQ(line.LineIndex, k);
            EXPECT_EQ(line.Depth, iteration[0].Depth);
            ASSERT_GT(line.LineLength, 0);
            firstMoves.insert(MoveToLongText(line.Line[0]));
            if (k > 0) {
                EXPECT_LE(line.Score, iteration[static_cast<std::size_t>(k - 1)].Score);
            }
        }
        EXPECT_EQ(firstMoves.size(), 3U);
        game_.Stop();
        FinishSearch();
    }
}

// A new count restarts a running analysis where it stands, and the view
// hears of it as of a step; without an analysis it only waits for the next.
TEST_F(AnalysisLines, ANewCountRestartsTheRunningAnalysis) {
    StartGame();
    game_.SetAnalysisLines(2);
    EXPECT_EQ(view_.analysisMoves, 0);
    ASSERT_TRUE(game_.StartAnalysis());
    WaitForIteration(2);

    game_.SetAnalysisLines(4);
    EXPECT_EQ(view_.analysisMoves, 1);
    EXPECT_TRUE(game_.Analysing());
    EXPECT_EQ(game_.Record().Ply(), 2);
    std::size_t from = view_.searchLines.size();
    EXPECT_EQ(WaitForIteration(4, from).size(), 4U);

    game_.SetAnalysisLines(4);  // the same count: nothing to restart
    EXPECT_EQ(view_.analysisMoves, 1);

    // The analysis that follows the board keeps the count.
    game_.ShowRecordedPly(1);
    EXPECT_EQ(view_.analysisMoves, 2);
    from = view_.searchLines.size();
    EXPECT_EQ(WaitForIteration(4, from).size(), 4U);

    game_.SetAnalysisLines(1);
    EXPECT_EQ(view_.analysisMoves, 3);
    from = view_.searchLines.size();
    ASSERT_TRUE(view_.RunTasksUntil([&] { return view_.searchLines.size() >= from + 3; }));
    ExpectNoLineBeyond(1, from);
    game_.Stop();
    FinishSearch();
    EXPECT_TRUE(view_.searchEnds.size() == 1U && view_.searchEnds[0].Task == SearchTask::Analysis);
    EXPECT_EQ(game_.Record().Length(), 2);  // the analysis never plays
}

TEST_F(AnalysisLines, TheCountIsKeptWithinOneToFive) {
    for (const auto& [asked, kept] : {std::pair{0, 1}, {-3, 1}, {3, 3}, {5, 5}, {9, MaxLines}}) {
        game_.SetAnalysisLines(asked);
        EXPECT_EQ(game_.AnalysisLines(), kept) << asked;
    }
}

// The lines cost strength: the computer's move and a hint search for one
// whatever the analysis's count.
TEST_F(AnalysisLines, TheComputersMoveAndTheHintSearchOneLine) {
    GameSettings settings = ComputerPlays(1);
    settings.MaxDepth = 4;
    game_.NewGame(settings);
    game_.SetAnalysisLines(5);
    Play("c3d4");
    ComputerMoves();
    ASSERT_TRUE(game_.StartHint());
    FinishSearch();
    ASSERT_FALSE(view_.searchLines.empty());
    ExpectNoLineBeyond(1, 0);
}

}  // namespace
}  // namespace korvel::test

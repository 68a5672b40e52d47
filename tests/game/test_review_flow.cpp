// The analysis of the whole record in the background: what it delivers, what
// it holds back meanwhile, and how its review follows the record.
#include <fstream>
#include <iterator>
#include <string>

#include "files/gamefile.h"
#include "flow_fixture.h"

namespace korvel::test {
namespace {

// Shallow enough for a test; the fake clock never spends a time budget.
constexpr ReviewStrength Shallow{DefaultReviewTimeMs, 2};
// Never done on the fake clock: only Stop or a cancel ends it.
constexpr ReviewStrength Endless{DefaultReviewTimeMs, 99};

class ReviewFlow : public Flow {
protected:
    void FinishReview() {
        ASSERT_TRUE(view_.RunTasksUntil([&] { return !game_.Reviewing(); })) << "the analysis never ended";
    }
    int AnalysedPlies() const {
        int count = 0;
        for (const PlyReview& ply : game_.Review().Plies) count += ply.Analysed ? 1 : 0;
        return count;
    }
};

TEST_F(ReviewFlow, AnalysesEveryPlyReportingProgressWhileNothingIsPlayed) {
    PlayFourPlies();
    EXPECT_FALSE(game_.HasReview());
    ASSERT_TRUE(game_.StartReview(Shallow));
    EXPECT_TRUE(game_.Reviewing());
    EXPECT_FALSE(game_.StartReview(Shallow));
    // The record stays as it is analysed: no move, no other search.
    Play("b2c3");
    EXPECT_EQ(game_.Record().Length(), 4);
    EXPECT_FALSE(game_.StartAnalysis());
    EXPECT_FALSE(game_.CanHint());
    EXPECT_FALSE(game_.Resign());
    EXPECT_FALSE(game_.LoadTables({}));
    game_.TakeOver();
    EXPECT_FALSE(game_.ComputerToMove());
    // Stepping through it is fine, and keeps the analysis going.
    game_.ShowRecordedPly(2);
    EXPECT_EQ(game_.Record().Ply(), 2);

    FinishReview();
    EXPECT_EQ(view_.reviewEnds, std::vector<bool>{false});
    ASSERT_EQ(view_.reviewProgress.size(), 4u);
    EXPECT_EQ(view_.reviewProgress.back(), std::make_pair(4, 4));
    EXPECT_EQ(view_.reviewProgress.front(), std::make_pair(1, 4));
    // From the end back to the start; 0 first, as the review began afresh.
    EXPECT_EQ(view_.reviewChanges, (std::vector<std::int32_t>{0, 4, 3, 2, 1}));
    ASSERT_EQ(game_.Review().Plies.size(), 4u);
    EXPECT_EQ(AnalysedPlies(), 4);
    EXPECT_TRUE(game_.HasReview());
    // Play goes on once it has ended.
    game_.ShowRecordedPly(4);
    Play("b2c3");
    EXPECT_EQ(game_.Record().Length(), 5);
}

TEST_F(ReviewFlow, StopEndsItKeepingWhatWasLearnt) {
    PlayFourPlies();
    ASSERT_TRUE(game_.StartReview(Endless));
    game_.StopReview();
    FinishReview();
    EXPECT_EQ(view_.reviewEnds, std::vector<bool>{true});
    EXPECT_LT(AnalysedPlies(), 4);
    EXPECT_LE(game_.Review().Plies.size(), 4u);
}

TEST_F(ReviewFlow, AnalysingAgainAndStoppingKeepsTheEarlierAnalysisOfThePliesNotReached) {
    PlayFourPlies();
    ASSERT_TRUE(game_.StartReview(Shallow));
    FinishReview();
    const GameReview earlier = game_.Review();

    // Stopped before its first ply: the earlier analysis stands whole, shown
    // meanwhile, and goes into the file.
    ASSERT_TRUE(game_.StartReview(Endless));
    EXPECT_EQ(AnalysedPlies(), 4) << "while it runs";
    game_.StopReview();
    FinishReview();
    EXPECT_EQ(view_.reviewEnds.back(), true);
    ASSERT_EQ(game_.Review().Plies.size(), 4u);
    EXPECT_EQ(AnalysedPlies(), 4);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(game_.Review().Plies[k].Before, earlier.Plies[k].Before) << k;
        EXPECT_EQ(game_.Review().Plies[k].After, earlier.Plies[k].After) << k;
    }
    const std::string pdn = (folder_ / "again.pdn").string();
    game_.SaveGameTo(pdn);
    const GameFileRead read = ReadGameFile(pdn);
    ASSERT_TRUE(read.Ok) << read.Problem;
    game_.OpenGame(read.Game);
    EXPECT_EQ(AnalysedPlies(), 4) << "every ply's eval saved";
}

TEST_F(ReviewFlow, ANewOrOpenedGameCancelsItSilently) {
    PlayFourPlies();
    ASSERT_TRUE(game_.StartReview(Endless));
    game_.NewGame(NobodyPlays());
    EXPECT_FALSE(game_.Reviewing());
    EXPECT_FALSE(game_.HasReview());
    const std::size_t changes = view_.reviewChanges.size();
    view_.RunPendingTasks();
    EXPECT_EQ(view_.reviewChanges.size(), changes);
    EXPECT_TRUE(view_.reviewEnds.empty());

    PlayFourPlies();
    ASSERT_TRUE(game_.StartReview(Endless));
    Open(game_.Record().StartPosition(), 2);
    EXPECT_FALSE(game_.Reviewing());
    view_.RunPendingTasks();
    EXPECT_TRUE(view_.reviewEnds.empty());
    EXPECT_FALSE(game_.StartReview(Shallow)) << "a record without a move has nothing to analyse";
}

TEST_F(ReviewFlow, ANewMoveCutsTheReviewWithTheRecord) {
    PlayFourPlies();
    ASSERT_TRUE(game_.StartReview(Shallow));
    FinishReview();
    const PlyReview second = game_.Review().Plies[1];

    // Replaying the recorded move is a step: the review stays whole.
    game_.ShowRecordedPly(2);
    Play("g3h4");
    EXPECT_EQ(game_.Review().Plies.size(), 4u);

    game_.ShowRecordedPly(2);
    view_.reviewChanges.clear();
    Play("b2c3");
    ASSERT_EQ(game_.Review().Plies.size(), 2u);
    EXPECT_EQ(AnalysedPlies(), 2);
    EXPECT_EQ(game_.Review().Plies[1].After, second.After);
    EXPECT_EQ(view_.reviewChanges, std::vector<std::int32_t>{0});

    game_.ShowRecordedPly(0);
    Play("a3b4");
    EXPECT_FALSE(game_.HasReview());
    EXPECT_TRUE(game_.Review().Plies.empty());
}

TEST_F(ReviewFlow, TheReviewGoesIntoSavedPdnAndComesBackWhenOpened) {
    PlayFourPlies();
    ASSERT_TRUE(game_.StartReview(Shallow));
    FinishReview();
    const GameReview review = game_.Review();

    const std::string pdn = (folder_ / "reviewed.pdn").string();
    game_.SaveGameTo(pdn);
    std::ifstream in(pdn);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("[%eval"), std::string::npos) << text;

    // .kvg has no place for it.
    const std::string kvg = (folder_ / "reviewed.kvg").string();
    game_.SaveGameTo(kvg);
    const GameFileRead plain = ReadGameFile(kvg);
    ASSERT_TRUE(plain.Ok) << plain.Problem;

    const GameFileRead read = ReadGameFile(pdn);
    ASSERT_TRUE(read.Ok) << read.Problem;
    game_.OpenGame(read.Game);
    EXPECT_FALSE(game_.Reviewing());
    ASSERT_EQ(game_.Review().Plies.size(), 4u);
    EXPECT_EQ(AnalysedPlies(), 4);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(game_.Review().Plies[k].Mark, review.Plies[k].Mark) << k;

    game_.OpenGame(plain.Game);
    EXPECT_FALSE(game_.HasReview());
}

}  // namespace
}  // namespace korvel::test

// The analysis of a whole game: each position searched from the end back,
// the move played judged against the search's best, and a stop heard.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../test_board.h"
#include "engine/keys.h"
#include "notation/io.h"
#include "notation/pdn.h"
#include "review/review.h"
#include "search/think.h"

using namespace korvel;

namespace {

// 4. d2-e3 leaves the man on f4 to be taken for nothing; 4. f4-e5 keeps
// the balance (the only move that does).
constexpr const char* BlunderGame = "1. e3-f4 b6-a5 2. c3-d4 a7-b6 3. d4-c5 b6xd4 4. d2-e3 *";
constexpr int BlunderPly = 6;

class ReviewTest : public ::testing::Test {
protected:
    void SetUp() override { DrawPieceKeys(20261215); }

    static GameFile Game(const std::string& pdn) {
        const GameFileRead read = ReadPdn(pdn);
        EXPECT_TRUE(read.Ok) << read.Problem;
        return read.Game;
    }

    static ReviewOptions AtDepth(int depth) {
        ReviewOptions options;
        options.Search.MaxDepth = depth;
        options.Search.TimeBudgetMs = DepthControlBudget;
        options.Search.Threads = 1;
        return options;
    }
};

TEST_F(ReviewTest, AManLeftForNothingIsABlunderWithTheMoveThatKeptIt) {
    const GameFile game = Game(BlunderGame);
    std::vector<int> order;
    const GameReview review = ReviewGame(game, AtDepth(6), [&](int done, int total, int ply, const PlyReview& learnt) {
        EXPECT_EQ(total, 7);
        EXPECT_EQ(done, static_cast<int>(order.size()) + 1);
        EXPECT_TRUE(learnt.Analysed);
        order.push_back(ply);
    });
    EXPECT_EQ(order, (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));
    ASSERT_EQ(review.Plies.size(), 7u);
    for (const PlyReview& ply : review.Plies) EXPECT_TRUE(ply.Analysed);

    const PlyReview& blunder = review.Plies[BlunderPly];
    EXPECT_EQ(blunder.Mark, MoveMark::Blunder);
    EXPECT_EQ(MoveToLongText(blunder.Best), "f4e5");
    ASSERT_FALSE(blunder.BestLine.empty());
    EXPECT_EQ(MoveToLongText(blunder.BestLine.front()), "f4e5");
    EXPECT_LT(blunder.After - blunder.Before, -80) << blunder.Before << " -> " << blunder.After;
    // Each ply's score after is the next one's before.
    for (std::size_t k = 0; k + 1 < review.Plies.size(); ++k)
        EXPECT_EQ(review.Plies[k].After, review.Plies[k + 1].Before) << "ply " << k;
    EXPECT_EQ(review.White.Blunders, 1);
    EXPECT_GT(review.White.AverageLoss, review.Black.AverageLoss);
}

// The same game with the only move that kept the balance: marked "!", and
// no move of it marked as a loss. (Black's b6xd4 before it may be marked
// "!" too: taking with the other man loses.)
TEST_F(ReviewTest, TheOnlyMoveThatKeepsTheBalanceIsMarked) {
    const GameFile game = Game("1. e3-f4 b6-a5 2. c3-d4 a7-b6 3. d4-c5 b6xd4 4. f4-e5 *");
    // Deeper than the other tests: at depth 6 the best of the other moves
    // (d2-e3, a man down) scores near the blunder's threshold, on either side
    // of it as the evaluation's weights change; at 8 it is clearly beyond,
    // but the opening move then lands near the inaccuracy's threshold with
    // some weights, which depth 10 settles. The marks of the opening moves
    // follow the evaluation (the network marks 2... a7-b6 an inaccuracy,
    // 0.28 worse than 2... f6-g5 by its scores): this test is about the only
    // move, so it keeps to the trained evaluation these depths were chosen
    // for.
    ReviewOptions options = AtDepth(10);
    options.Search.Eval = EvalKind::Trained;
    const GameReview review = ReviewGame(game, options, nullptr);
    ASSERT_EQ(review.Plies.size(), 7u);
    EXPECT_EQ(review.Plies[BlunderPly].Mark, MoveMark::Only);
    for (int k = 0; k < BlunderPly; ++k) {
        const MoveMark mark = review.Plies[static_cast<std::size_t>(k)].Mark;
        EXPECT_TRUE(mark == MoveMark::None || mark == MoveMark::Only) << "ply " << k;
    }
    EXPECT_EQ(review.White.Inaccuracies + review.White.Mistakes + review.White.Blunders, 0);
}

TEST_F(ReviewTest, ALoneMoveIsNeverMarkedAndALostEndScoresAsLost) {
    // White's c3 takes d4, its lone move; then Black has no piece left.
    const GameFile game = Game("[FEN \"W:Wc3:Bd4\"]\n1. c3xe5 *");
    const GameReview review = ReviewGame(game, AtDepth(6), nullptr);
    ASSERT_EQ(review.Plies.size(), 1u);
    const PlyReview& capture = review.Plies[0];
    EXPECT_TRUE(capture.Analysed);
    EXPECT_EQ(capture.Mark, MoveMark::None);
    EXPECT_EQ(MoveToLongText(capture.Best), MoveToLongText(game.Moves[0]));
    EXPECT_GE(capture.After, MateBand);
    EXPECT_EQ(capture.Before, capture.After);

    // White's man on a3 can only go round b4, d4, d2 and b2, either way:
    // two routes, one move, whichever of them the record holds.
    GameFile ring;
    ring.StartPosition = "......W.w.......bb..w...bb......w";
    SetPosition(ring.StartPosition);
    GenerateLegal(0);
    ASSERT_EQ(MoveListEnd[0], 2);
    ring.Moves = {MoveList[2]};
    ASSERT_EQ(MoveToLongText(ring.Moves[0]), "a3:b2:d2:d4:b4:a3");
    const GameReview ringReview = ReviewGame(ring, AtDepth(6), nullptr);
    ASSERT_EQ(ringReview.Plies.size(), 1u);
    EXPECT_EQ(ringReview.Plies[0].Mark, MoveMark::None);
    EXPECT_EQ(MoveToLongText(ringReview.Plies[0].Best), "a3:b2:d2:d4:b4:a3") << "the move played, not searched";
}

TEST_F(ReviewTest, AStopEndsTheAnalysisAndLeavesTheRestUnanalysed) {
    const GameFile game = Game(BlunderGame);
    std::atomic<bool> stop{false};
    ReviewOptions options = AtDepth(6);
    options.Stop = &stop;
    int calls = 0;
    const GameReview review = ReviewGame(game, options, [&](int, int, int, const PlyReview&) {
        if (++calls == 2) stop = true;
    });
    EXPECT_EQ(calls, 2);
    int analysed = 0;
    for (const PlyReview& ply : review.Plies) analysed += ply.Analysed ? 1 : 0;
    EXPECT_EQ(analysed, 2);
    EXPECT_TRUE(review.Plies[6].Analysed);
    EXPECT_FALSE(review.Plies[0].Analysed);
}

TEST_F(ReviewTest, AStopFromAnotherThreadEndsASearchWithoutLimits) {
    const GameFile game = Game(BlunderGame);
    std::atomic<bool> stop{false};
    ReviewOptions options;
    options.Search.MaxDepth = 99;
    options.Search.TimeBudgetMs = DepthControlBudget;
    options.Search.Analysis = true;
    options.Stop = &stop;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop = true;
    });
    // Without the stop this would search the last position for ever; the
    // test's time limit catches a stop that is not heard.
    const GameReview review = ReviewGame(game, options, nullptr);
    stopper.join();
    for (const PlyReview& ply : review.Plies) EXPECT_FALSE(ply.Analysed);
}

}  // namespace

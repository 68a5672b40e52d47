// The judgement of a move by the win chance it gives away, and the sums of
// a game's judgements per side.
#include <gtest/gtest.h>

#include "review/review.h"
#include "search/think.h"

using namespace korvel;

TEST(WinChance, EvenAtZeroAManAheadNearThreeQuartersAndCertainBeyondTheBand) {
    EXPECT_DOUBLE_EQ(WinChance(0), 0.5);
    EXPECT_GT(WinChance(100), 0.70);
    EXPECT_LT(WinChance(100), 0.76);
    EXPECT_NEAR(WinChance(-100), 1.0 - WinChance(100), 1e-12);
    EXPECT_EQ(WinChance(MateBand), 1.0);
    EXPECT_EQ(WinChance(-WinScore), 0.0);
    EXPECT_LT(WinChance(500), 1.0);
}

TEST(MarkForMove, ByTheMoversLossInWinChance) {
    struct Case {
        std::int32_t before, after;
        bool whiteMoved, only;
        MoveMark expected;
    };
    const Case cases[] = {
        {0, -120, true, false, MoveMark::Blunder},  // a man given away from an equal position
        {0, 120, false, false, MoveMark::Blunder},  // the same by Black
        {0, -60, true, false, MoveMark::Mistake},
        {0, -30, true, false, MoveMark::Inaccuracy},
        {0, -10, true, false, MoveMark::None},
        {0, 40, true, false, MoveMark::None},                // better than the search thought
        {-600, -720, true, false, MoveMark::None},           // a man more lost in a lost position
        {600, 480, true, false, MoveMark::None},             // and in a won one
        {MateBand + 50, 0, true, false, MoveMark::Blunder},  // a win let go for a draw
        {MateBand + 50, 400, true, false, MoveMark::None},   // a sure win for a near-sure one
        {-20, -20, false, true, MoveMark::Only},
        {0, -150, true, true, MoveMark::Blunder},  // a loss outweighs "only"
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkForMove(c.before, c.after, c.whiteMoved, c.only), c.expected)
            << c.before << " -> " << c.after << (c.whiteMoved ? " by White" : " by Black");
}

TEST(MarkSuffix, PdnSuffixes) {
    EXPECT_EQ(MarkSuffix(MoveMark::None), "");
    EXPECT_EQ(MarkSuffix(MoveMark::Only), "!");
    EXPECT_EQ(MarkSuffix(MoveMark::Inaccuracy), "?!");
    EXPECT_EQ(MarkSuffix(MoveMark::Mistake), "?");
    EXPECT_EQ(MarkSuffix(MoveMark::Blunder), "??");
}

TEST(Summarise, CountsEachSidesMarksAndMeanLossOverAnalysedPlies) {
    GameReview review;
    auto ply = [](std::int32_t before, std::int32_t after, MoveMark mark, bool analysed = true) {
        PlyReview p;
        p.Analysed = analysed;
        p.Before = before;
        p.After = after;
        p.Mark = mark;
        return p;
    };
    review.Plies = {
        ply(0, -120, MoveMark::Blunder),         // White loses 120
        ply(-120, -120, MoveMark::None),         // Black loses nothing
        ply(-120, -150, MoveMark::Inaccuracy),   // White loses 30
        ply(-150, 0, MoveMark::Blunder),         // Black loses 150
        ply(0, -900, MoveMark::Blunder, false),  // not analysed: not counted
        ply(0, WinScore - 3, MoveMark::None),    // Black: a win counts as ten men
    };
    Summarise(review, true);
    EXPECT_EQ(review.White.Blunders, 1);
    EXPECT_EQ(review.White.Inaccuracies, 1);
    EXPECT_EQ(review.White.Mistakes, 0);
    EXPECT_DOUBLE_EQ(review.White.AverageLoss, 75.0);
    EXPECT_EQ(review.Black.Blunders, 1);
    EXPECT_DOUBLE_EQ(review.Black.AverageLoss, (0 + 150 + 1000) / 3.0);

    // Black first: the sides swap.
    Summarise(review, false);
    EXPECT_EQ(review.Black.Inaccuracies, 1);
    EXPECT_EQ(review.White.Blunders, 1);
}

TEST(RenewReview, TheNewRunsPliesWhereItHasThemTheEarlierOnesElsewhere) {
    auto ply = [](bool analysed, std::int32_t after, MoveMark mark = MoveMark::None) {
        PlyReview p;
        p.Analysed = analysed;
        p.After = after;
        p.Mark = mark;
        return p;
    };
    GameReview earlier;
    earlier.Plies = {ply(true, 10), ply(true, 20, MoveMark::Blunder), ply(false, 0), ply(true, 40)};
    GameReview fresh;
    // A stopped run reached the last two plies only, and one of them was
    // never analysed before.
    fresh.Plies = {ply(false, 0), ply(false, 0), ply(true, 33, MoveMark::Mistake), ply(true, 44)};
    RenewReview(earlier, fresh, true);
    const std::int32_t afters[] = {10, 20, 33, 44};
    ASSERT_EQ(earlier.Plies.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_TRUE(earlier.Plies[k].Analysed) << k;
        EXPECT_EQ(earlier.Plies[k].After, afters[k]) << k;
    }
    EXPECT_EQ(earlier.Black.Blunders, 1);
    EXPECT_EQ(earlier.White.Mistakes, 1) << "summarised again";

    // The record's length is the new run's.
    GameReview shorter;
    shorter.Plies = {ply(false, 0), ply(true, 22)};
    RenewReview(earlier, shorter, true);
    ASSERT_EQ(earlier.Plies.size(), 2u);
    EXPECT_EQ(earlier.Plies[0].After, 10);
    EXPECT_EQ(earlier.Plies[1].After, 22);
    EXPECT_EQ(earlier.Black.Blunders, 0);
}

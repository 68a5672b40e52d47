// A match's score and the Elo interval it supports.
#include <gtest/gtest.h>

#include <cmath>

#include "match/elo.h"

using namespace korvel::match;

TEST(Elo, KnownScoresMapToKnownDifferences) {
    EXPECT_DOUBLE_EQ(EloFromScore(0.5), 0.0);
    EXPECT_NEAR(EloFromScore(0.75), 190.85, 0.01);
    EXPECT_NEAR(EloFromScore(0.25), -190.85, 0.01);
    EXPECT_TRUE(std::isinf(EloFromScore(1.0)) && EloFromScore(1.0) > 0);
    EXPECT_TRUE(std::isinf(EloFromScore(0.0)) && EloFromScore(0.0) < 0);
}

TEST(Elo, IntervalNarrowsWithGamesAndHoldsTheEstimate) {
    const EloEstimate small = EstimateElo({30, 40, 30});
    const EloEstimate large = EstimateElo({300, 400, 300});
    EXPECT_DOUBLE_EQ(small.Elo, 0.0);
    EXPECT_LT(small.Low, 0.0);
    EXPECT_GT(small.High, 0.0);
    EXPECT_LT(large.High - large.Low, small.High - small.Low);
    // 100 games of 60 % with a usual share of draws: about +70, roughly ±50.
    const EloEstimate ahead = EstimateElo({40, 40, 20});
    EXPECT_NEAR(ahead.Elo, 70.4, 0.1);
    EXPECT_GT(ahead.Low, 10.0);
    EXPECT_LT(ahead.High, 135.0);
}

TEST(Elo, AllDrawsAndNoGamesSayWhatTheyCan) {
    const EloEstimate draws = EstimateElo({0, 50, 0});
    EXPECT_DOUBLE_EQ(draws.Low, 0.0);  // no spread: the interval is the point
    EXPECT_DOUBLE_EQ(draws.High, 0.0);
    EXPECT_EQ(DescribeTally({0, 0, 0}), "+0 -0 =0 (50.0 %), Elo +0 [-inf, +inf]");
    EXPECT_EQ(DescribeTally({10, 0, 0}), "+10 -0 =0 (100.0 %), Elo +inf [+inf, +inf]");
}

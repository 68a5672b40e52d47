// Training without a window: Glicko-2 ratings, the puzzles (read, solved move
// by move, the next one chosen) and the record against the levels.
#include <gtest/gtest.h>

#include <cmath>

#include "game/glicko.h"
#include "game/progress.h"
#include "game/puzzle_fixture.h"
#include "game/puzzles.h"
#include "notation/io.h"

namespace korvel {
namespace {

// Glickman's worked example ("Example of the Glicko-2 system", 2013): a
// player of 1500 / 200 / 0.06 beats 1400 / 30 and loses to 1550 / 100 and
// 1700 / 300, with tau 0.5.
TEST(Glicko, GlickmansWorkedExample) {
    const GlickoGame games[] = {{{1400, 30, 0.06}, 1.0}, {{1550, 100, 0.06}, 0.0}, {{1700, 300, 0.06}, 0.0}};
    const GlickoRating after = RatedAfter({1500, 200, 0.06}, games, 0.5);
    EXPECT_NEAR(after.Rating, 1464.06, 0.01);
    EXPECT_NEAR(after.Deviation, 151.52, 0.01);
    EXPECT_NEAR(after.Volatility, 0.05999, 0.00001);
}

TEST(Glicko, IdleWidensAndDeviationStaysBounded) {
    const GlickoRating idle = RatedAfter({1500, 200, 0.06}, {});
    EXPECT_EQ(idle.Rating, 1500);
    EXPECT_NEAR(idle.Deviation, std::sqrt(200.0 * 200.0 + std::pow(0.06 * 173.7178, 2)), 1e-6);
    EXPECT_EQ(RatedAfter({1500, 350, 0.06}, {}).Deviation, GlickoMaxDeviation);
    GlickoRating steady{1500, 40, 0.06};
    const GlickoGame even{{1500, 30, 0.06}, 0.5};
    for (int n = 0; n < 200; ++n) steady = RatedAfter(steady, {&even, 1});
    EXPECT_GE(steady.Deviation, GlickoMinDeviation);
}

// A move's squares without the separators, as in "e5f4" for e5-f4.
std::string Squares(std::string text) {
    std::erase_if(text, [](char c) { return c == '-' || c == 'x' || c == ':'; });
    return text;
}

Move MoveNamed(std::span<const Move> legal, const std::string& text) {
    for (const Move& m : legal)
        if (Squares(MoveToLongText(m)) == Squares(text)) return m;
    ADD_FAILURE() << "no legal move " << text;
    return {};
}

TEST(Puzzles, ReadFromPdnWithTheirTags) {
    const PuzzleCollection read = ReadPuzzles(testing::ThreePuzzles);
    ASSERT_TRUE(read.Problems.empty()) << read.Problems.front();
    ASSERT_EQ(read.Puzzles.size(), 3u);
    EXPECT_EQ(read.Puzzles[0].Id, 9);
    EXPECT_EQ(read.Puzzles[0].Theme, "other");
    EXPECT_EQ(read.Puzzles[2].Theme, "breakthrough");
    EXPECT_EQ(read.Puzzles[2].Difficulty, 4);
    EXPECT_EQ(read.Puzzles[2].Solution.size(), 7u);
    EXPECT_EQ(read.Puzzles[1].StartPosition.back(), 'b');
}

TEST(Puzzles, BadGamesAreNamedAndLeftOut) {
    const std::string text = std::string(testing::ThreePuzzles) +
                             "\n[Round \"9\"]\n[FEN \"W:Wc3:Bf6\"]\n\n1. c3-d4 *\n"   // the same number
                             "\n[Round \"30\"]\n[FEN \"W:Wc3:Bf6\"]\n\n1. c3-b6 *\n"  // no such move
                             "\n[Round \"31\"]\n[FEN \"W:Wc3:Bf6\"]\n\n*\n";          // no solution
    const PuzzleCollection read = ReadPuzzles(text);
    EXPECT_EQ(read.Puzzles.size(), 3u);
    ASSERT_EQ(read.Problems.size(), 3u);
    EXPECT_NE(read.Problems[0].find("twice"), std::string::npos);
    EXPECT_NE(read.Problems[2].find("no solution"), std::string::npos);
}

TEST(Puzzles, WrongMoveRefusedRightOneAnsweredByTheDefence) {
    const PuzzleCollection read = ReadPuzzles(testing::ThreePuzzles);
    PuzzleSolving solving(read.Puzzles[1]);  // Black to move
    EXPECT_EQ(solving.Solver(), 1);
    const std::string start = PositionToString(solving.Shown());
    EXPECT_EQ(Squares(MoveToLongText(solving.Expected())), "e5f4");

    EXPECT_EQ(solving.Try(MoveNamed(solving.LegalMoves(), "g5-f4")), PuzzleSolving::Answer::Wrong);
    EXPECT_EQ(PositionToString(solving.Shown()), start);
    EXPECT_TRUE(solving.Stumbled());

    EXPECT_EQ(solving.Try(MoveNamed(solving.LegalMoves(), "e5-f4")), PuzzleSolving::Answer::Right);
    ASSERT_TRUE(solving.DefenceDue());
    // Not the player's turn: nothing is taken from the player meanwhile.
    EXPECT_EQ(solving.Try(solving.LegalMoves()[0]), PuzzleSolving::Answer::Ignored);
    EXPECT_EQ(Squares(MoveToLongText(solving.PlayDefence())), "d4e5");
    EXPECT_FALSE(solving.DefenceDue());
    EXPECT_EQ(solving.Try(solving.Expected()), PuzzleSolving::Answer::Solved);  // f4xd6
    EXPECT_TRUE(solving.Solved());
    EXPECT_EQ(solving.Played(), 3);
    EXPECT_EQ(PositionToString(solving.After(0)), start);
    EXPECT_EQ(solving.Try(solving.LegalMoves()[0]), PuzzleSolving::Answer::Ignored);
}

TEST(Puzzles, HintCountsAsAStumble) {
    PuzzleSolving solving(ReadPuzzles(testing::ThreePuzzles).Puzzles[0]);
    EXPECT_FALSE(solving.Stumbled());
    solving.TakeHint();
    EXPECT_TRUE(solving.Stumbled());
    EXPECT_EQ(solving.Try(solving.Expected()), PuzzleSolving::Answer::Right);
}

TEST(Puzzles, NextIsNearTheRatingUnsolvedAndOfTheTheme) {
    const std::vector<Puzzle> puzzles = ReadPuzzles(testing::ThreePuzzles).Puzzles;
    // Starting ratings 1100, 1300 and 1700 by their bands.
    PuzzleProgress progress;
    struct Case {
        double player;
        const char* theme;
        int current;
        int chosen;
    };
    const Case cases[] = {
        {1000, "", -1, 0},
        {1350, "", -1, 1},
        {1600, "", -1, 2},
        {1600, "other", -1, 1},
        {1600, "", 2, 1},              // the puzzle just shown is not given again at once
        {1600, "breakthrough", 2, 2},  // unless it is the theme's only one
        {1600, "lock", -1, -1},
    };
    for (const Case& c : cases) {
        progress.Player.Rating = c.player;
        EXPECT_EQ(ChooseNextPuzzle(puzzles, progress, c.theme, c.current), c.chosen)
            << c.player << " " << c.theme << " " << c.current;
    }
    progress.Player.Rating = 1000;
    progress.Solved = {9};
    EXPECT_EQ(ChooseNextPuzzle(puzzles, progress, "", -1), 1);
    progress.Solved = {9, 6, 21};
    EXPECT_EQ(ChooseNextPuzzle(puzzles, progress, "", 0), 1);  // all solved: the nearest again
}

TEST(Puzzles, AttemptMovesBothRatingsAndSurvivesAsText) {
    const std::vector<Puzzle> puzzles = ReadPuzzles(testing::ThreePuzzles).Puzzles;
    PuzzleProgress progress;
    progress.Record(puzzles[2], true);
    EXPECT_GT(progress.Player.Rating, 1500);
    EXPECT_LT(progress.RatingOf(puzzles[2]).Rating, 1700);
    progress.Record(puzzles[0], false);
    EXPECT_GT(progress.RatingOf(puzzles[0]).Rating, 1100);
    EXPECT_EQ(progress.Solved, std::set<int>{21});
    EXPECT_EQ(progress.Tried, 2);

    const PuzzleProgress back = ReadPuzzleProgress(PuzzleProgressText(progress));
    EXPECT_EQ(back.Player.Rating, progress.Player.Rating);
    EXPECT_EQ(back.Player.Deviation, progress.Player.Deviation);
    EXPECT_EQ(back.Solved, progress.Solved);
    EXPECT_EQ(back.Tried, 2);
    EXPECT_EQ(back.RatingOf(puzzles[0]).Rating, progress.RatingOf(puzzles[0]).Rating);
    for (const char* bad : {"", "garbage", "2 1500 350 0.06 0;;", "1 1500 -5 0.06 0;;", "1 x;;"})
        EXPECT_EQ(ReadPuzzleProgress(bad).Player.Rating, 1500) << bad;
}

TEST(LevelProgress, EstimateFollowsTheLadderAndSuggestsTheEvenLevel) {
    LevelProgress progress;
    EXPECT_FALSE(progress.EstimatedElo());
    EXPECT_EQ(progress.SuggestedLevel(), 1);
    // Even against level 5: the player is level 5's strength.
    for (int n = 0; n < 3; ++n) {
        progress.Record(5, PlayerResult::Win);
        progress.Record(5, PlayerResult::Loss);
    }
    progress.Record(5, PlayerResult::Draw);
    EXPECT_NEAR(*progress.EstimatedElo(), LevelElo[5], 1.0);
    EXPECT_EQ(progress.SuggestedLevel(), 5);
    // Wins at level 6 lift it toward level 6 and beyond.
    for (int n = 0; n < 6; ++n) progress.Record(6, PlayerResult::Win);
    EXPECT_GT(*progress.EstimatedElo(), LevelElo[6]);
    EXPECT_GE(progress.SuggestedLevel(), 6);
    // All lost at level 1: the estimate stays finite, below the ladder.
    LevelProgress beaten;
    beaten.Record(1, PlayerResult::Loss);
    EXPECT_LT(*beaten.EstimatedElo(), LevelElo[1]);
    EXPECT_EQ(beaten.SuggestedLevel(), 1);
    LevelProgress strong;
    strong.Record(FullStrength, PlayerResult::Win);
    EXPECT_EQ(strong.SuggestedLevel(), FullStrength);
}

TEST(LevelProgress, SurvivesAsTextAndRefusesDamage) {
    LevelProgress progress;
    progress.Record(3, PlayerResult::Win);
    progress.Record(10, PlayerResult::Draw);
    progress.Record(0, PlayerResult::Loss);
    progress.Record(11, PlayerResult::Win);  // no such level: not counted
    EXPECT_EQ(progress.Games(), 3);
    EXPECT_EQ(ReadLevelProgress(LevelProgressText(progress)), progress);
    for (const char* bad :
         {"", "1 1 2", "2 0 0 0", "1 -1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"})
        EXPECT_EQ(ReadLevelProgress(bad).Games(), 0) << bad;
}

}  // namespace
}  // namespace korvel

// The analysis in PDN: written with the moves as suffixes, [%eval] comments
// and better lines, and read back the same, also from other programs' files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/keys.h"
#include "notation/io.h"
#include "notation/pdn.h"
#include "review/review.h"
#include "search/think.h"

using namespace korvel;

namespace {

class AnnotatedTest : public ::testing::Test {
protected:
    void SetUp() override { DrawPieceKeys(20261215); }

    static GameFile Game(const std::string& pdn) {
        const GameFileRead read = ReadPdn(pdn);
        EXPECT_TRUE(read.Ok) << read.Problem;
        return read.Game;
    }
};

std::string OnOneLine(std::string text) {
    std::erase(text, '\r');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::vector<std::string> Texts(const std::vector<Move>& moves) {
    std::vector<std::string> texts;
    for (const Move& m : moves) texts.push_back(MoveToLongText(m));
    return texts;
}

TEST_F(AnnotatedTest, AReviewWrittenAndReadBackHasItsMarksScoresAndBetterMoves) {
    const GameFile game = Game("1. e3-f4 b6-a5 2. c3-d4 a7-b6 3. d4-c5 b6xd4 4. d2-e3 *");
    ReviewOptions options;
    options.Search.MaxDepth = 6;
    options.Search.TimeBudgetMs = DepthControlBudget;
    const GameReview review = ReviewGame(game, options, nullptr);
    ASSERT_EQ(review.Plies[6].Mark, MoveMark::Blunder);

    const std::string text = AnnotatedPdnText(game, PdnHeader{}, review);
    EXPECT_NE(OnOneLine(text).find("4. d2-e3?? {[%eval "), std::string::npos) << text;
    EXPECT_NE(OnOneLine(text).find("(4. f4-e5"), std::string::npos) << text;

    const GameFileRead read = ReadPdn(text);
    ASSERT_TRUE(read.Ok) << read.Problem << "\n" << text;
    const GameReview back = ReviewOfPdnGame(read.Game);
    ASSERT_EQ(back.Plies.size(), review.Plies.size());
    for (std::size_t k = 0; k < review.Plies.size(); ++k) {
        const PlyReview& was = review.Plies[k];
        const PlyReview& is = back.Plies[k];
        EXPECT_TRUE(is.Analysed) << k;
        EXPECT_EQ(is.Mark, was.Mark) << k;
        EXPECT_EQ(is.Before, was.Before) << k;
        EXPECT_EQ(is.After, was.After) << k;
        if (was.Mark == MoveMark::Inaccuracy || was.Mark == MoveMark::Mistake || was.Mark == MoveMark::Blunder) {
            EXPECT_EQ(MoveToLongText(is.Best), MoveToLongText(was.Best)) << k;
            ASSERT_FALSE(is.BestLine.empty()) << k;
            const std::vector<Move> written(was.BestLine.begin(),
                                            was.BestLine.begin() + static_cast<long>(is.BestLine.size()));
            EXPECT_EQ(Texts(is.BestLine), Texts(written)) << k;
        } else {
            EXPECT_EQ(is.Best.From, 0) << k;
        }
    }
    EXPECT_EQ(back.White.Blunders, review.White.Blunders);
    EXPECT_DOUBLE_EQ(back.White.AverageLoss, review.White.AverageLoss);

    // Written again from what was read: the same text.
    EXPECT_EQ(AnnotatedPdnText(read.Game, PdnHeader{}, back), text);
}

TEST_F(AnnotatedTest, ScoresInMenWinsInMovesAndTheFilesOwnNotesKept) {
    const GameFile game = Game("1. c3-d4 {a player's note} (1. a3-b4) f6-g5 2. b2-c3 *");
    GameReview review;
    review.Plies.resize(3);
    const std::int32_t scores[] = {35, -120, 5, WinScore - 3};
    for (int k = 0; k < 3; ++k) {
        review.Plies[static_cast<std::size_t>(k)].Analysed = true;
        review.Plies[static_cast<std::size_t>(k)].Before = scores[k];
        review.Plies[static_cast<std::size_t>(k)].After = scores[k + 1];
    }
    review.Plies[2].Before = -(WinScore - 4);
    const std::string text = OnOneLine(AnnotatedPdnText(game, PdnHeader{}, review));
    EXPECT_NE(text.find("{[%eval 0.35]} 1. c3-d4 {[%eval -1.20] a player's note} (1. a3-b4) "
                        "1... f6-g5 {[%eval 0.05]} 2. b2-c3 {[%eval #2]} *"),
              std::string::npos)
        << text;

    const GameReview back = ReviewOfPdnGame(Game(text));
    EXPECT_EQ(back.Plies[0].Before, 35);
    EXPECT_EQ(back.Plies[1].After, 5);
    EXPECT_GE(back.Plies[2].After, MateBand);
    EXPECT_EQ(back.Plies[0].Mark, MoveMark::None);
    EXPECT_EQ(back.Plies[0].Best.From, 0);  // a player's variation on an unmarked move is not a better line
}

// An analysed move the analysis does not mark: the marks it writes itself
// are its old judgement and go; the annotator's own ("!!", "!?") stay. A
// mark it gives replaces any.
TEST_F(AnnotatedTest, TheAnalysisJudgesAnewOnlyTheMarksItWritesItself) {
    const struct {
        const char* suffix;
        MoveMark mark;
        const char* written;
    } cases[] = {
        {"!?", MoveMark::None, "1. c3-d4!? {"},   {"!!", MoveMark::None, "1. c3-d4!! {"},
        {"?", MoveMark::None, "1. c3-d4 {"},      {"?!", MoveMark::None, "1. c3-d4 {"},
        {"!?", MoveMark::Mistake, "1. c3-d4? {"}, {"", MoveMark::Only, "1. c3-d4! {"},
    };
    for (const auto& c : cases) {
        const GameFile game = Game(std::string("1. c3-d4") + c.suffix + " f6-g5 *");
        GameReview review;
        review.Plies.resize(1);
        review.Plies[0].Analysed = true;
        review.Plies[0].Mark = c.mark;
        const std::string text = OnOneLine(AnnotatedPdnText(game, PdnHeader{}, review));
        EXPECT_NE(text.find(c.written), std::string::npos) << c.suffix << " -> " << text;
    }
}

TEST_F(AnnotatedTest, AnotherProgramsAnalysisIsReadAsFarAsItGoes) {
    // The online site's form: spaces inside the braces, no score before the
    // first move, a win as #-N, the judgement as a NAG.
    const GameFile game = Game(
        "1. c3-d4 { [%eval 0.1] } 1... f6-g5 { [%eval 0.04] } 2. e3-f4 $4 { [%eval -1.59] } "
        "( 2. d4-c5 b6xd4 ) 2... g5xc5 { [%eval #-12] Black wins } *");
    const GameReview review = ReviewOfPdnGame(game);
    ASSERT_EQ(review.Plies.size(), 4u);
    EXPECT_FALSE(review.Plies[0].Analysed);
    EXPECT_TRUE(review.Plies[1].Analysed);
    EXPECT_EQ(review.Plies[1].Before, 10);
    EXPECT_EQ(review.Plies[1].After, 4);
    EXPECT_EQ(review.Plies[2].Mark, MoveMark::Blunder);
    EXPECT_EQ(review.Plies[2].After, -159);
    EXPECT_EQ(Texts(review.Plies[2].BestLine), (std::vector<std::string>{"d4c5", "b6:c5:d4"}));
    EXPECT_LE(review.Plies[3].After, -MateBand);
    EXPECT_EQ(review.White.Blunders, 1);

    const GameReview none = ReviewOfPdnGame(Game("1. c3-d4 f6-g5 *"));
    EXPECT_TRUE(std::none_of(none.Plies.begin(), none.Plies.end(), [](const PlyReview& ply) { return ply.Analysed; }));
}

}  // namespace

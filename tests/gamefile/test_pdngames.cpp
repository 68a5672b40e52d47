// PDN texts with many games: the list to choose from, the chosen game, a bad
// game among good ones, and a game added at the end.
#include "gamefile_helpers.h"
#include "notation/pdngames.h"

using namespace korvel;
using namespace korvel::test;

namespace {

// Three games: from the initial position with a result; set up with Black to
// move, written with LF and ended by the next game's tags; and one without a
// result, running to the end.
constexpr const char* FirstGame =
    "[Event \"Club\"]\r\n[Date \"2024.05.01\"]\r\n[White \"Ivan\"]\r\n[Black \"Korvel\"]\r\n[Result \"*\"]\r\n"
    "\r\n1. c3-d4 f6-e5 2. d4xf6 g7xe5 *\r\n";
constexpr const char* SecondGame =
    "\n[Event \"Study\"]\n[White \"Anna\"]\n[Black \"Oleg\"]\n[Result \"1-0\"]\n[FEN \"B:Wc3,Ke1:Bh8,f6\"]\n"
    "1... f6-g5 2. c3-d4 g5-h4 3. e1-f2\n";
constexpr const char* ThirdGame = "\n[White \"Third\"]\n1. a3-b4 {no result}";

std::string ThreeGames() { return std::string(FirstGame) + SecondGame + ThirdGame; }

using PdnGamesTest = GameFileTest;

TEST_F(PdnGamesTest, ListShowsEachGameAndTheSecondOfThreeIsRead) {
    const std::string text = ThreeGames();
    const std::vector<PdnGameInfo> games = ListPdnGames(text);
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0].Event, "Club");
    EXPECT_EQ(games[0].Date, "2024.05.01");
    EXPECT_EQ(games[0].White, "Ivan");
    EXPECT_EQ(games[0].Black, "Korvel");
    EXPECT_EQ(games[0].Result, "*");
    EXPECT_EQ(games[0].Plies, 4);
    EXPECT_EQ(games[0].Moves, 2);
    EXPECT_EQ(games[1].White, "Anna");
    EXPECT_EQ(games[1].Result, "1-0");
    EXPECT_EQ(games[1].Plies, 4);
    EXPECT_EQ(games[1].Moves, 3) << "1... f6-g5 counts as move 1";
    EXPECT_EQ(games[2].White, "Third");
    EXPECT_EQ(games[2].Event, "") << "a missing tag is empty";
    EXPECT_EQ(games[2].Plies, 1);
    for (const PdnGameInfo& game : games) EXPECT_TRUE(game.Ok) << game.Problem;

    const GameFileRead second = ReadPdnGame(text, 1);
    ASSERT_TRUE(second.Ok) << second.Problem;
    EXPECT_EQ(second.Game.StartPosition, PositionOf({{"c3", 'w'}, {"e1", 'W'}, {"h8", 'b'}, {"f6", 'b'}}, 'b'));
    EXPECT_EQ(MoveKeys(second.Game.Moves), (std::vector<std::string>{"f6g5", "c3d4", "g5h4", "e1f2"}));
    EXPECT_EQ(second.Game.Tags[0].Value, "Study");
    EXPECT_EQ(MoveKeys(ReadPdnGame(text, 2).Game.Moves), (std::vector<std::string>{"a3b4"}));
    EXPECT_EQ(MoveKeys(ReadPdnGame(text, 0).Game.Moves), MoveKeys(ReadPdn(text).Game.Moves));

    const GameFileRead fourth = ReadPdnGame(text, 3);
    EXPECT_FALSE(fourth.Ok);
    EXPECT_EQ(fourth.Problem, "the file holds no game number 4");
    EXPECT_TRUE(ListPdnGames(" \r\n{only a comment}\n").empty());
}

// A fault ends a game where the next one begins all the same: the list marks
// the bad game with the line of the whole file, and the others still open.
TEST_F(PdnGamesTest, ABadGameInTheMiddleHidesNoneOfTheOthers) {
    struct Case {
        const char* what;
        const char* middle;
        int line;  // in the whole text; the middle game begins on line 9
        const char* problem;
    };
    const Case cases[] = {
        {"illegal move", "[Event \"Bad\"]\n1. c3-d4 c7-d6 2. a1-b2 *\n", 10, "not a legal move"},
        {"no result before the next tags", "[Event \"Bad\"]\n1. c3-d4 f6-e5 2. h2-g3\n", 10, "not a legal move"},
        {"unclosed tag", "[Event \"Bad\n[White \"W\"]\n1. c3-d4 *\n", 9, "not closed"},
        {"other game type", "[GameType \"20\"]\n1. 32-28 *\n", 9, "not Russian draughts"},
        {"bad FEN", "[FEN \"W:Wc3:Bc3\"]\n1. c3-d4 *\n", 9, "given twice"},
        {"stray bracket", "[Event \"Bad\"]\n] 1. c3-d4 *\n", 10, "unexpected"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(FirstGame) + "\n" + c.middle + ThirdGame;
        const std::vector<PdnGameInfo> games = ListPdnGames(text);
        ASSERT_EQ(games.size(), 3u) << c.what;
        EXPECT_TRUE(games[0].Ok) << c.what;
        EXPECT_FALSE(games[1].Ok) << c.what;
        EXPECT_EQ(games[1].ProblemLine, c.line) << c.what << ": " << games[1].Problem;
        EXPECT_NE(games[1].Problem.find(c.problem), std::string::npos) << c.what << ": " << games[1].Problem;
        EXPECT_TRUE(games[2].Ok) << c.what << ": " << games[2].Problem;
        EXPECT_EQ(games[2].White, "Third") << c.what;

        const GameFileRead middle = ReadPdnGame(text, 1);
        EXPECT_FALSE(middle.Ok) << c.what;
        EXPECT_EQ(middle.Line, c.line) << c.what;
        const GameFileRead third = ReadPdnGame(text, 2);
        ASSERT_TRUE(third.Ok) << c.what << ": " << third.Problem;
        EXPECT_EQ(MoveKeys(third.Game.Moves), (std::vector<std::string>{"a3b4"})) << c.what;
    }

    // A game that fails on its result ends there, as a good one does: the
    // list and the choice count the same games.
    const std::string failsOnResult = std::string("[GameType \"20\"]\n* 1. c3-d4 *\n") + ThirdGame;
    const std::vector<PdnGameInfo> games = ListPdnGames(failsOnResult);
    ASSERT_EQ(games.size(), 3u);
    EXPECT_FALSE(games[0].Ok);
    EXPECT_EQ(games[1].Plies, 1);
    const GameFileRead third = ReadPdnGame(failsOnResult, 2);
    ASSERT_TRUE(third.Ok) << third.Problem;
    EXPECT_EQ(third.Game.Tags[0].Value, "Third");
}

// A result standing alone, without tags or moves, is no game: a file of two
// million of them once listed two million games and took gigabytes.
TEST_F(PdnGamesTest, AResultAloneIsNoGame) {
    const std::string text = "* *\n1-0\n" + std::string(FirstGame) + "\n* *\n" + ThirdGame + "\n*\n";
    const std::vector<PdnGameInfo> games = ListPdnGames(text);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].Event, "Club");
    EXPECT_EQ(games[1].White, "Third");
    EXPECT_EQ(MoveKeys(ReadPdnGame(text, 0).Game.Moves), MoveKeys(ReadPdn(FirstGame).Game.Moves));
    EXPECT_EQ(MoveKeys(ReadPdnGame(text, 1).Game.Moves), (std::vector<std::string>{"a3b4"}));
    EXPECT_FALSE(ReadPdnGame(text, 2).Ok);
    EXPECT_EQ(ReadPdnGames(text).size(), 2u);

    std::string stars;
    for (int k = 0; k < 200000; ++k) stars += "* ";
    EXPECT_TRUE(ListPdnGames(stars).empty());
    EXPECT_TRUE(ReadPdnGames(stars).empty());
    // Such a text still opens as it did: the initial position, no move.
    const GameFileRead only = ReadPdnGame(stars, 0);
    ASSERT_TRUE(only.Ok) << only.Problem;
    EXPECT_TRUE(only.Game.Moves.empty());
}

TEST_F(PdnGamesTest, AnAddedGameFollowsABlankLineAndTheOldBytesStay) {
    const std::string game = "[Event \"New\"]\r\n\r\n1. c3-d4 *\r\n";
    const std::pair<std::string, std::string> cases[] = {
        {"", game},
        {" \r\n\n", game},
        {"1. a3-b4 *", "1. a3-b4 *\r\n\r\n" + game},
        {"1. a3-b4 *\r\n", "1. a3-b4 *\r\n\r\n" + game},
        {"1. a3-b4 *\n\n", "1. a3-b4 *\n\n" + game},
        {"1. a3-b4 * ", "1. a3-b4 * \r\n\r\n" + game},
    };
    for (const auto& [old, expected] : cases) EXPECT_EQ(PdnTextWithGameAppended(old, game), expected) << old;

    const std::vector<PdnGameInfo> games = ListPdnGames(PdnTextWithGameAppended(ThreeGames(), game));
    ASSERT_EQ(games.size(), 4u);
    EXPECT_EQ(games[3].Event, "New");
    EXPECT_EQ(games[2].Plies, 1) << "the game before keeps its moves";
}

}  // namespace

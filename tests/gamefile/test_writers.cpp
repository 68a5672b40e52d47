// The PDN writer and the FEN, byte for byte, and the rule that a capture's
// text names its landing squares exactly when that is needed.
#include "../test_board.h"
#include "gamefile_helpers.h"
#include "notation/fen.h"

using namespace korvel;
using namespace korvel::test;

namespace {

class WriterTest : public GameFileTest {
protected:
    PdnHeader header_{"Korvel game", "Home", "2024.05.01", "1", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "Korvel", "", ""};
};

std::string Tags(const char* result) {
    return std::string(
               "[Event \"Korvel game\"]\r\n[Site \"Home\"]\r\n[Date \"2024.05.01\"]\r\n[Round \"1\"]\r\n"
               "[White \"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\"]\r\n[Black \"Korvel\"]\r\n[Result \"") +
           result + "\"]\r\n[GameType \"25\"]\r\n";
}

TEST_F(WriterTest, GameFromTheInitialPositionHasNoFenAndAnOpenResult) {
    // 1.cd4 fe5 is a named opening: its tag follows the writer's own.
    const GameFile game = GameOf(InitialPosition, {"c3d4", "f6e5", "d4:e5:f6", "g7:f6:e5"});
    EXPECT_EQ(PdnText(game, header_),
              Tags("*") + "[Opening \"Игра Романычева\"]\r\n\r\n1. c3-d4 f6-e5 2. d4xf6 g7xe5 *\r\n");
}

// A random opening leaves Black to move: the FEN says so and the first move
// is numbered 1... .
TEST_F(WriterTest, GameFromAnotherPositionWithBlackToMoveGetsFenAndEllipsis) {
    const std::string start = PositionOf({{"c3", 'w'}, {"e1", 'W'}, {"f6", 'b'}, {"h8", 'b'}}, 'b');
    const GameFile game = GameOf(start, {"f6g5", "c3d4", "g5h4", "e1f2", "h8g7"});
    EXPECT_EQ(PdnText(game, header_),
              Tags("*") + "[FEN \"B:Wc3,Ke1:Bh8,f6\"]\r\n\r\n1... f6-g5 2. c3-d4 g5-h4 3. e1-f2 h8-g7 *\r\n");
}

// d4 can take e5 and g5 by f6, or c5 and c7 by b6 and d8, crowned there and
// going on as a king: both land on h4, and only the squares between tell the
// two apart.
TEST_F(WriterTest, CaptureThatNeedsItsLandingSquaresNamesThem) {
    const std::string start = PositionOf({{"d4", 'w'}, {"c7", 'b'}, {"c5", 'b'}, {"e5", 'b'}, {"g5", 'b'}}, 'w');
    EXPECT_EQ(PdnText(GameOf(start, {"d4:e5:g5:h4", "c7d6"}), header_),
              Tags("*") + "[FEN \"W:Wd4:Bc7,c5,e5,g5\"]\r\n\r\n1. d4xf6xh4 c7-d6 *\r\n");
    EXPECT_EQ(PdnText(GameOf(start, {"d4:c5:c7:g5:h4"}), header_),
              Tags("*") + "[FEN \"W:Wd4:Bc7,c5,e5,g5\"]\r\n\r\n1. d4xb6xd8xh4 *\r\n");
}

// From d4 the man can take the same seven pieces round the board either way
// and be crowned on h8: one position, so the short text is enough, and
// reading it takes the first of the two (found by the PDN fuzzer, whose
// round trip expected the very same move back).
TEST_F(WriterTest, CaptureOfTheSamePiecesInAnotherOrderIsWrittenShort) {
    const std::string start = PositionOf({{"d4", 'w'},
                                          {"c7", 'b'},
                                          {"e7", 'b'},
                                          {"c5", 'b'},
                                          {"e5", 'b'},
                                          {"g5", 'b'},
                                          {"c3", 'b'},
                                          {"e3", 'b'},
                                          {"g3", 'b'}},
                                         'w');
    const GameFile game = GameOf(start, {"d4:e3:g3:g5:e7:c7:c5:e5:h8"});
    ASSERT_EQ(game.Moves.size(), 1u);
    SetPosition(start);
    EXPECT_EQ(PdnMoveText(GameBoard, game.Moves[0]), "d4xh8");

    const GameFileRead back = ReadPdn("[FEN \"" + FenOfPosition(start) + "\"]\n1. d4xh8 *");
    ASSERT_TRUE(back.Ok) << back.Problem;
    EXPECT_EQ(MoveKey(back.Game.Moves[0]), "d4:c5:c7:e7:g5:g3:e3:e5:h8+");
    SetPosition(start);
    MakeMove(game.Moves[0]);
    const std::string after = PositionToString();
    SetPosition(start);
    MakeMove(back.Game.Moves[0]);
    EXPECT_EQ(PositionToString(), after);
}

// b6 takes c7, is crowned on d8 and goes on as a king; later a man is crowned
// by a quiet move. Neither shows in the text, both come back on reading.
TEST_F(WriterTest, PromotionsWriteAsOrdinaryMovesAndReadBack) {
    const std::string start = PositionOf({{"b6", 'w'}, {"a7", 'w'}, {"c7", 'b'}, {"f6", 'b'}, {"h8", 'b'}}, 'w');
    const GameFile game = GameOf(start, {"b6:c7:f6:h4", "h8g7", "a7b8", "g7f6", "h4:f6:d8"});
    ASSERT_EQ(game.Moves.size(), 5u);
    EXPECT_EQ(game.Moves[0].Promotes, 1);
    EXPECT_EQ(game.Moves[2].Promotes, 1);
    const std::string text = PdnText(game, header_);
    EXPECT_EQ(text, Tags("1-0") + "[FEN \"W:Wa7,b6:Bh8,c7,f6\"]\r\n\r\n1. b6xh4 h8-g7 2. a7-b8 g7-f6 3. h4xd8 1-0\r\n");

    const GameFileRead read = ReadPdn(text);
    ASSERT_TRUE(read.Ok) << read.Problem;
    EXPECT_EQ(MoveKeys(read.Game.Moves), MoveKeys(game.Moves));
}

TEST_F(WriterTest, TagValuesAreEscapedAndKeptOnOneLine) {
    PdnHeader header;
    header.White = "Ivan \"the\" \\ Terrible\nII";
    const std::string text = PdnText(GameOf(InitialPosition, {}), header);
    EXPECT_NE(text.find("[White \"Ivan \\\"the\\\" \\\\ Terrible II\"]\r\n"), std::string::npos) << text;
    const GameFileRead read = ReadPdn(text);
    ASSERT_TRUE(read.Ok) << read.Problem;
    EXPECT_EQ(read.Game.Tags[4].Value, "Ivan \"the\" \\ Terrible II");
}

TEST_F(WriterTest, HeaderNamesThePlayerOnTheUsersSide) {
    std::tm day{};
    day.tm_year = 2024 - 1900;
    day.tm_mon = 4;
    day.tm_mday = 1;
    day.tm_hour = 12;
    const std::time_t noon = std::mktime(&day);
    const PdnHeader userWhite = PdnHeaderFor("Ivan", 1, noon);
    EXPECT_EQ(userWhite.Event, "Korvel game");
    EXPECT_EQ(userWhite.Date, "2024.05.01");
    EXPECT_EQ(userWhite.White, "Ivan");
    EXPECT_EQ(userWhite.Black, "Korvel");
    EXPECT_EQ(PdnHeaderFor("Ivan", 0, noon).White, "Korvel");
    const PdnHeader twoPlayers = PdnHeaderFor("", 2, noon);
    EXPECT_EQ(twoPlayers.White, "?");
    EXPECT_EQ(twoPlayers.Black, "?");
}

// The computer's level goes into a tag of its own, and comes back from it;
// full strength and two players at the board write none.
TEST_F(WriterTest, TheComputersLevelIsATagThatReadsBack) {
    EXPECT_EQ(PdnHeaderFor("Ivan", 1, 0, 7).Level, "7");
    EXPECT_EQ(PdnHeaderFor("Ivan", 1, 0, 0).Level, "");
    EXPECT_EQ(PdnHeaderFor("Ivan", 2, 0, 7).Level, "");
    const std::string text = PdnText(GameOf(InitialPosition, {"c3d4"}), PdnHeaderFor("Ivan", 0, 0, 7));
    EXPECT_NE(text.find("[GameType \"25\"]\r\n[Level \"7\"]\r\n\r\n1. c3-d4"), std::string::npos) << text;
    const GameFileRead read = ReadPdn(text);
    ASSERT_TRUE(read.Ok) << read.Problem;
    EXPECT_EQ(PdnLevel(read.Game), 7);
    EXPECT_EQ(PdnLevel(ReadPdn(PdnText(GameOf(InitialPosition, {}), header_)).Game), -1);
    GameFile odd = GameOf(InitialPosition, {});
    odd.Tags = {{"Level", "eleven"}};
    EXPECT_EQ(PdnLevel(odd), -1);
}

TEST_F(WriterTest, ResultIsForTheSideThatStillHasAMove) {
    EXPECT_EQ(PdnResult(GameOf(InitialPosition, {"c3d4"})), "*");
    // White to move without pieces: Black has won.
    EXPECT_EQ(PdnResult(GameOf(PositionOf({{"b8", 'b'}}, 'w'), {})), "0-1");
    // A black man on h2 blocked by a white man on g1 has no move.
    EXPECT_EQ(PdnResult(GameOf(PositionOf({{"h2", 'b'}, {"g1", 'w'}, {"e1", 'w'}}, 'b'), {})), "1-0");
}

// A resignation, an agreement or a draw by the rules is written as the game
// was given it; a side without a move has lost whatever it was given.
TEST_F(WriterTest, TheGamesOwnResultStandsWhileTheSideToMoveHasAMove) {
    GameFile game = GameOf(InitialPosition, {"c3d4"});
    game.Result = {GameEnd::Draw, EndReason::Repetition};
    EXPECT_EQ(PdnText(game, header_), Tags("1/2-1/2") + "\r\n1. c3-d4 1/2-1/2\r\n");
    game.Result = {GameEnd::WhiteWins, EndReason::Resigned};
    EXPECT_EQ(PdnResult(game), "1-0");
    GameFile lost = GameOf(PositionOf({{"b8", 'b'}}, 'w'), {});
    lost.Result = {GameEnd::Draw, EndReason::Agreed};
    EXPECT_EQ(PdnResult(lost), "0-1");
}

TEST_F(WriterTest, IllegalMoveOrPositionIsRefused) {
    GameFile game = GameOf(InitialPosition, {"c3d4"});
    game.Moves.push_back(game.Moves[0]);  // c3d4 again, now for Black
    EXPECT_THROW(PdnText(game, PdnHeader{}), std::invalid_argument);
    GameFile bad;
    bad.StartPosition = "short";
    EXPECT_THROW(PdnText(bad, PdnHeader{}), std::invalid_argument);
}

// Any legal move's text, read back in its position, is that move again or one
// that leaves the same position; and the landing squares are only written
// when the short text does not read back so. Random positions with kings give
// the long king captures that hand-made cases miss.
TEST_F(WriterTest, EveryMoveTextReadsBackAsTheSameMove) {
    std::mt19937 random(7);
    int withRoute = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string position = RandomPosition(random);
        SetPosition(position);
        const std::vector<Move> legal = LegalMoves(0);
        for (const Move& m : legal) {
            SetPosition(position);
            const std::string text = PdnMoveText(GameBoard, m);
            const std::string fen = FenOfPosition(position);
            const GameFileRead read = ReadPdn("[FEN \"" + fen + "\"]\n1. " + text + " *");
            ASSERT_TRUE(read.Ok) << fen << " " << text << ": " << read.Problem;
            ASSERT_EQ(read.Game.Moves.size(), 1u);
            SetPosition(position);
            MakeMove(read.Game.Moves[0]);
            const std::string gotAfter = PositionToString();
            SetPosition(position);
            MakeMove(m);
            ASSERT_EQ(gotAfter, PositionToString()) << fen << " " << text;

            // The route is written only when the short text is not this move.
            const std::string shortText = std::string(SquareNames[m.From]) + "x" + SquareNames[m.To];
            if (m.CaptureCount > 0 && text != shortText) {
                ++withRoute;
                const GameFileRead other = ReadPdn("[FEN \"" + fen + "\"]\n1. " + shortText + " *");
                if (other.Ok) {
                    SetPosition(position);
                    MakeMove(other.Game.Moves[0]);
                    EXPECT_NE(PositionToString(), gotAfter) << fen << " " << text;
                }
            }
        }
    }
    // The sample must hold captures that needed their route.
    EXPECT_GT(withRoute, 10);
}

}  // namespace

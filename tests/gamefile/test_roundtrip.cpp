// Games saved as .kvg and as PDN and read again are the same games: the same
// start position and the same moves, promotions included (in PDN, up to the
// order in which a capture takes its pieces).
#include <sstream>

#include "../test_board.h"
#include "gamefile_helpers.h"

using namespace korvel;
using namespace korvel::test;

namespace {

using RoundTripTest = GameFileTest;

void ExpectSameGame(const GameFile& read, const GameFile& written, const std::string& what) {
    EXPECT_EQ(read.StartPosition, written.StartPosition) << what;
    EXPECT_EQ(MoveKeys(read.Moves), MoveKeys(written.Moves)) << what;
}

// PDN names a capture by its squares: a capture of the same pieces in another
// order may come back in place of the one written. Every position agrees.
void ExpectSamePositions(const GameFile& read, const GameFile& written, const std::string& what) {
    ASSERT_EQ(read.StartPosition, written.StartPosition) << what;
    ASSERT_EQ(read.Moves.size(), written.Moves.size()) << what;
    SetPosition(written.StartPosition);
    for (std::size_t i = 0; i < written.Moves.size(); ++i) {
        MakeMove(written.Moves[i]);
        const std::string after = PositionToString();
        UnmakeMove(written.Moves[i]);
        MakeMove(read.Moves[i]);
        ASSERT_EQ(PositionToString(), after) << what << " ply " << i + 1;
    }
}

// Random games from the initial position and from random positions with
// kings, through the record and both file formats.
TEST_F(RoundTripTest, RandomGamesComeBackFromBothFormats) {
    std::mt19937 random(20240501);
    GameRecord record;
    for (int round = 0; round < 300; ++round) {
        const std::string start = round % 3 == 0 ? std::string(InitialPosition) : RandomPosition(random);
        const GameFile game = RandomGame(random, start, round % 3 == 0 ? 160 : 60);
        const std::string what = "game " + std::to_string(round) + " from " + start;

        LoadGameRecord(game, 1000, 2000, record, GameBoard);
        ASSERT_EQ(record.Length(), static_cast<std::int32_t>(game.Moves.size())) << what;
        ASSERT_EQ(record.Ply(), record.Length()) << what;
        ExpectSameGame(RecordedGame(record), game, what);

        GameFile saved = RecordedGame(record);
        saved.HasSettings = true;
        saved.PlayerName = "Player";
        saved.ComputerSide = 0;
        saved.ControlMode = 2;
        saved.TimeMinutes = 9;
        saved.MaxDepth = 14;
        const GameFileRead kvg = ReadKvg(KvgText(saved));
        ASSERT_TRUE(kvg.Ok) << what << ": line " << kvg.Line << ": " << kvg.Problem;
        ExpectSameGame(kvg.Game, game, what);
        EXPECT_EQ(kvg.Game.PlayerName, "Player");
        EXPECT_EQ(kvg.Game.ComputerSide, 0);
        EXPECT_EQ(kvg.Game.ControlMode, 2);
        EXPECT_EQ(kvg.Game.TimeMinutes, 9);
        EXPECT_EQ(kvg.Game.MaxDepth, 14);

        const std::string pdn = PdnText(RecordedGame(record), PdnHeader{});
        const GameFileRead back = ReadPdn(pdn);
        ASSERT_TRUE(back.Ok) << what << ": line " << back.Line << ": " << back.Problem << "\n" << pdn;
        ExpectSamePositions(back.Game, game, what);

        // Movetext lines stay readable, and a line break never splits a move.
        std::istringstream lines(pdn);
        for (std::string line; std::getline(lines, line);) {
            if (line.front() != '[') {
                EXPECT_LE(line.size(), 80u) << line;  // 79 and the CR
            }
        }
    }
}

// The record loaded from a game stands at its last position with every entry
// filled in, as if the game had just been played.
TEST_F(RoundTripTest, LoadedRecordEndsAtTheLastPosition) {
    const GameFile game = GameOf(InitialPosition, {"c3d4", "f6e5", "d4:e5:f6"});
    SetStartPosition();
    GameRecord record;
    LoadGameRecord(game, 111, 222, record, GameBoard);
    EXPECT_EQ(record.StartPosition(), InitialPosition);
    EXPECT_EQ(record.Length(), 3);
    EXPECT_EQ(record.Ply(), 3);
    EXPECT_EQ(record[0].Position, InitialPosition);
    EXPECT_EQ(record[3].Position, PositionToString());
    EXPECT_EQ(MoveToLongText(record[2].NextMove), "d4:e5:f6");
    EXPECT_EQ(record[3].BlackClock, 111);
    EXPECT_EQ(record[3].WhiteClock, 222);
    EXPECT_EQ(SideToMove, 1);
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "engine/position.h"
#include "notation/openings.h"
#include "notation/pdn.h"

namespace korvel {
namespace {

GameFile GameOf(const std::string& movetext) {
    const GameFileRead read = ReadPdn("[GameType \"25\"]\n" + movetext + " *\n");
    EXPECT_TRUE(read.Ok) << movetext << ": " << read.Problem;
    return read.Game;
}

std::string OpeningOf(const std::string& movetext) {
    const std::optional<OpeningName> name = GameOpening(GameOf(movetext));
    return name ? name->Russian : "";
}

TEST(Openings, TheBuiltInTableReadsWhole) {
    const OpeningTableCheck check = CheckBuiltInOpenings();
    EXPECT_TRUE(check.Problems.empty()) << check.Problems.front();
    EXPECT_GT(check.Lines, 0);
}

TEST(Openings, AGameIsNamedByTheLongestLineWhosePositionItReaches) {
    struct Case {
        const char* moves;
        const char* opening;  // "" for none
    };
    const Case cases[] = {
        {"1. c3-d4 d6-c5 2. b2-c3 f6-g5", "Городская партия"},
        // Played on: the name stays.
        {"1. c3-d4 d6-c5 2. b2-c3 f6-g5 3. g3-f4 g5-h4", "Городская партия"},
        // A longer line through the same start takes over.
        {"1. c3-d4 d6-c5 2. d2-c3 f6-g5 3. g3-h4", "Отказанная городская партия"},
        // Transpositions: the table writes 1.cd4 ba5 2.dc5 d:b4 3.a:c5 and
        // 1.cb4 fe5 2.gh4 ef4 3.e:g5 h:f4.
        {"1. c3-b4 b6-a5 2. b4-c5 d6xb4 3. a3xc5", "Кол"},
        {"1. g3-h4 f6-e5 2. c3-b4 e5-f4 3. e3xg5 h6xf4", "Обратный кол"},
        // Only part of a line, and a line of no name.
        {"1. c3-d4 d6-c5", ""},
        {"1. a3-b4 b6-a5 2. b2-a3 a7-b6", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(OpeningOf(c.moves), c.opening) << c.moves;
    EXPECT_EQ(GameOpening(GameOf("1. c3-d4 d6-c5 2. b2-c3 f6-g5"))->English, "Gorodskaya partiya (City game)");
}

TEST(Openings, AGameFromASetUpPositionOrWithAnIllegalMoveIsNamedAsFarAsItGoes) {
    GameFile game = GameOf("1. c3-d4 d6-c5 2. b2-c3 f6-g5");
    EXPECT_FALSE(GameOpening("not a position", game.Moves));
    EXPECT_FALSE(GameOpening(game.StartPosition, {}));
    // A move that is not legal there ends the walk; what came before counts.
    std::vector<Move> moves = game.Moves;
    moves.push_back(moves.front());
    EXPECT_EQ(GameOpening(game.StartPosition, moves)->Russian, "Городская партия");
    moves.insert(moves.begin() + 1, moves.front());
    EXPECT_FALSE(GameOpening(game.StartPosition, moves));
}

TEST(Openings, ATableLineThatIsNoOpeningIsNamedWithItsLine) {
    const OpeningTableCheck check = CheckOpeningTable(
        "# comment\n"
        "Городская партия | City game | 1.cd4 dc5 2.bc3 fg5\n"
        "Без ходов | No moves |\n"
        "Two fields | 1.cd4\n"
        "Неправильно | Illegal | 1.cd4 dc5 2.cd6\n"
        "Непонятно | Unreadable | 1.c3-d4\n");
    EXPECT_EQ(check.Lines, 1);
    ASSERT_EQ(check.Problems.size(), 4u);
    EXPECT_EQ(check.Problems[0], "line 3: it gives no moves");
    EXPECT_EQ(check.Problems[1], "line 4: not Russian | English | moves");
    EXPECT_EQ(check.Problems[2], "line 5: 'cd6' is no legal move there");
    EXPECT_EQ(check.Problems[3], "line 6: 'c3-d4' is no move of the short notation");
}

TEST(Openings, PdnNamesTheOpeningInRussianAndKeepsAFilesNameTheTableLacks) {
    PdnHeader header;
    GameFile known = GameOf("1. c3-d4 d6-c5 2. b2-c3 f6-g5");
    const std::string written = PdnText(known, header, {{"Opening", "Something else"}});
    EXPECT_NE(written.find("[Opening \"Городская партия\"]"), std::string::npos) << written;
    EXPECT_EQ(written.find("Something else"), std::string::npos);

    GameFile unknown = GameOf("1. a3-b4 b6-a5");
    EXPECT_EQ(PdnText(unknown, header).find("[Opening"), std::string::npos);
    EXPECT_NE(PdnText(unknown, header, {{"Opening", "Игра Бодянского"}}).find("[Opening \"Игра Бодянского\"]"),
              std::string::npos);
}

}  // namespace
}  // namespace korvel

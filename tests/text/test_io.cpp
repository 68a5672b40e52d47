#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../engine/board_helpers.h"
#include "../test_board.h"
#include "notation/io.h"

using namespace korvel;
using namespace korvel::test;

TEST(MoveText, ShortAndLongForms) {
    struct Case {
        Move move;
        const char* shortText;
        const char* longText;
    };
    const Case cases[] = {
        {MoveOf("c3", "d4"), "c3d4", "c3d4"},
        {MoveOf("c3", "e5", {"d4"}), "c3:e5", "c3:d4:e5"},
        {MoveOf("c3", "g7", {"d4", "f6"}), "c3:g7", "c3:d4:f6:g7"},
        {MoveOf("a1", "e5", {"c3"}), "a1:e5", "a1:c3:e5"},
        {MoveOf("e3", "e3", {"f4", "f6", "d6", "d4"}), "e3:e3", "e3:f4:f6:d6:d4:e3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoveToShortText(c.move), c.shortText);
        EXPECT_EQ(MoveToLongText(c.move), c.longText);
    }
}

TEST(MoveText, BorderCellsHaveNoName) {
    Move m{};
    m.From = 0;
    m.To = 13;
    EXPECT_EQ(MoveToShortText(m), "");
    EXPECT_EQ(MoveToLongText(m), "");
}

// A record that was never a generated move (garbage cells, a count beyond
// the captured array) must still print without reading outside the tables.
TEST(MoveText, GarbageRecordStaysInsideTheTables) {
    Move m{};
    m.From = 200;
    m.To = 45;
    m.CaptureCount = 255;
    std::fill(std::begin(m.Captured), std::end(m.Captured), std::uint8_t{250});
    EXPECT_EQ(MoveToShortText(m), ":");
    EXPECT_EQ(MoveToLongText(m), std::string(13, ':'));
}

TEST(MoveText, TwelveCapturesGiveThirteenColons) {
    const Move m = MoveOf("a1", "h8", {"b2", "d2", "f2", "h2", "b4", "d4", "f4", "h4", "b6", "d6", "f6", "h6"});
    const std::string text = MoveToLongText(m);
    EXPECT_EQ(std::count(text.begin(), text.end(), ':'), 13);
    EXPECT_EQ(text, "a1:b2:d2:f2:h2:b4:d4:f4:h4:b6:d6:f6:h6:h8");
    EXPECT_EQ(MoveToShortText(m), "a1:h8");
}

// The long text tells apart two captures between the same squares exactly
// when they take different pieces or take them in a different order.
TEST(MoveText, LongTextSeparatesRoutesByTheirCapturedPieces) {
    SetPosition(PositionOf({{"e3", 'w'}, {"d4", 'b'}, {"d6", 'b'}, {"f6", 'b'}, {"f4", 'b'}}, 'w'));
    const std::vector<Move> rings = LegalMoves(0);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(MoveToShortText(rings[0]), MoveToShortText(rings[1]));
    EXPECT_NE(MoveToLongText(rings[0]), MoveToLongText(rings[1]));

    Move a = MoveOf("a1", "h8", {"c3", "f6"});
    Move b = a;
    b.Promotes = 1;
    b.CapturedPieces[0] = BlackKing;
    EXPECT_EQ(MoveToLongText(a), MoveToLongText(b));
}

TEST(SplitToken, TakesOneTokenPerCall) {
    struct Case {
        std::string text;
        char separator;
        std::string token;
        std::string rest;
    };
    const Case cases[] = {
        {"c3d4 f6e5", ' ', "c3d4", "f6e5"}, {"f6e5", ' ', "f6e5", ""},   {"", ' ', "", ""},
        {" c3d4", ' ', "", "c3d4"},         {"c3d4 ", ' ', "c3d4", ""},  {"c3d4  f6e5", ' ', "c3d4", " f6e5"},
        {"c3:d4:e5", ':', "c3", "d4:e5"},   {"c3 d4", ':', "c3 d4", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(SplitToken(text, c.separator), c.token) << "'" << c.text << "'";
        EXPECT_EQ(text, c.rest) << "'" << c.text << "'";
    }
}

TEST(SplitToken, WalksALineToTheEnd) {
    std::string line = "c3d4  f6e5 g3h4";
    std::vector<std::string> tokens;
    while (!line.empty()) tokens.push_back(SplitToken(line, ' '));
    EXPECT_EQ(tokens, (std::vector<std::string>{"c3d4", "", "f6e5", "g3h4"}));
}

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "../test_board.h"
#include "board_helpers.h"
#include "engine/keys.h"
#include "engine/position.h"

using namespace korvel;
using namespace korvel::test;

namespace {

constexpr std::uint8_t BorderCellList[] = {0, 1, 2, 3, 4, 13, 22, 31, 40, 41, 42, 43, 44};

class PositionTest : public ::testing::Test {
protected:
    void SetUp() override { DrawPieceKeys(7); }
};

}  // namespace

TEST_F(PositionTest, StartPositionHasTwelveMenEachAndWhiteToMove) {
    SetStartPosition();
    EXPECT_EQ(PositionToString(), InitialPosition);
    EXPECT_EQ(WhiteCount, 12);
    EXPECT_EQ(BlackCount, 12);
    EXPECT_EQ(SideToMove, 0);
    EXPECT_EQ(HashKey, ComputeHashKey());
    for (int cell = 5; cell <= 39; ++cell) {
        if (!IsPlayableCell(cell)) continue;
        const std::uint8_t expected = cell <= 17 ? BlackMan : cell >= 27 ? WhiteMan : Empty;
        EXPECT_EQ(Board[cell], expected) << "cell " << cell;
    }
    for (std::uint8_t cell : BorderCellList) EXPECT_EQ(Board[cell], OffBoard) << "cell " << int(cell);
    // The padding is read by the generator's block loads and must stay zero.
    for (int cell = BoardCells; cell < BoardStorage; ++cell) EXPECT_EQ(Board[cell], 0) << "byte " << cell;
}

TEST_F(PositionTest, WellFormedStringsRoundTrip) {
    const char* texts[] = {
        "B...............................b", "...............................Ww", "bBwW.bBwW.......................b",
        "bbbbbbbbbbbb........wwwwwwwwwwwwb", "................................w",
    };
    for (const char* text : texts) {
        SetPosition(text);
        EXPECT_EQ(PositionToString(), text);
    }
    SetPosition(texts[0]);
    EXPECT_EQ(Board[5], BlackKing);
    EXPECT_EQ(SideToMove, 1);
    EXPECT_EQ(BlackCount, 1);
    EXPECT_EQ(WhiteCount, 0);
}

// The game's own strings are always well formed; anything else is read
// leniently rather than refused, and must never leave a half-set position.
TEST_F(PositionTest, LenientReadingOfOddCharacters) {
    struct Case {
        std::string input;
        std::string expected;
        int white, black;
    };
    const Case cases[] = {
        {"bbbbbbbbbbbb........wwwwwwwwwwwwB", "bbbbbbbbbbbb........wwwwwwwwwwwwb", 12, 12},
        {"bbbbbbbbbbbb........wwwwwwwwwwww7", "bbbbbbbbbbbb........wwwwwwwwwwwwb", 12, 12},
        {"bbbbbbbbbbbb........wwwwwwwwwwww ", "bbbbbbbbbbbb........wwwwwwwwwwwwb", 12, 12},
        {"bbbbbbbbbbbb........wwwwwwwwwwwwW", "bbbbbbbbbbbb........wwwwwwwwwwwwb", 12, 12},
        {"x1 kbbbbbbbb........wwwwwwwwwwQqw", "....bbbbbbbb........wwwwwwwwww..w", 10, 8},
        {"bbbbbbbbbbbb........wwwwwwwwwwwww and more text", InitialPosition, 12, 12},
        {"bbbbbbbbbbbb........wwwwwwwwwwwwbw", "bbbbbbbbbbbb........wwwwwwwwwwwwb", 12, 12},
    };
    for (const Case& c : cases) {
        SetPosition(c.input);
        EXPECT_EQ(PositionToString(), c.expected) << "input '" << c.input << "'";
        EXPECT_EQ(WhiteCount, c.white) << "input '" << c.input << "'";
        EXPECT_EQ(BlackCount, c.black) << "input '" << c.input << "'";
        EXPECT_EQ(HashKey, ComputeHashKey());
    }
}

// A short text is read as if padded with empty cells, Black to move. Each
// text lives in a heap block of exactly its length, so a read past its end
// is caught by the address sanitizer.
TEST_F(PositionTest, ShortStringIsPaddedAndNeverReadPastItsEnd) {
    const std::string full = "BbWw.wbBW.b..bb.WW......bb.ww.wwb";
    for (std::size_t length = 0; length < PositionStringLength; ++length) {
        SetPosition(InitialPosition);
        auto block = std::make_unique<char[]>(length == 0 ? 1 : length);
        std::memcpy(block.get(), full.data(), length);
        SetPosition(std::string_view(block.get(), length));

        std::string expected = full.substr(0, length);
        expected.resize(32, '.');
        expected += 'b';
        EXPECT_EQ(PositionToString(), expected) << "length " << length;
        EXPECT_EQ(HashKey, ComputeHashKey());
    }
}

TEST_F(PositionTest, SetPositionLeavesMoveListsAlone) {
    SetStartPosition();
    GenerateQuiet(0);
    GenerateQuiet(5);
    const auto before = MovesOfPly(5);
    SetPosition("B...............................b");
    EXPECT_EQ(MoveListEnd[0], 7);
    EXPECT_EQ(MoveListEnd[5], 507);
    EXPECT_EQ(LongTexts(MovesOfPly(5)), LongTexts(before));
}

// The four board tables and the diagonal steps must all describe the same
// board; a typo in any one of them would move pieces to wrong squares.
TEST(BoardTables, AgreeWithSquareNamesAndDiagonalSteps) {
    int previous = 0;
    for (int k = 0; k < 32; ++k) {
        const int cell = PlayableCells[k];
        EXPECT_GT(cell, previous);
        previous = cell;
        ASSERT_TRUE(IsPlayableCell(cell));
        const std::string name = SquareNames[cell];
        ASSERT_EQ(name.size(), 2u) << "cell " << cell;
        const int file = name[0] - 'a';  // 0..7
        const int row = name[1] - '0';   // 1..8
        EXPECT_EQ((file + row) % 2, 1) << name << " is not a dark square";
        EXPECT_EQ(row, 8 - k / 4) << name;
        EXPECT_EQ(SquareNumbers[cell], (8 - row) * 8 + file + 1) << name;
        EXPECT_EQ(FileCells[file][(8 - row) / 2], cell) << name;

        struct Step {
            int delta, fileStep, rowStep;
        };
        for (const Step step : {Step{-5, -1, +1}, Step{-4, +1, +1}, Step{+4, -1, -1}, Step{+5, +1, -1}}) {
            const int target = cell + step.delta;
            ASSERT_GE(target, 0);
            ASSERT_LT(target, BoardCells);
            const int f = file + step.fileStep;
            const int r = row + step.rowStep;
            if (f < 0 || f > 7 || r < 1 || r > 8) {
                EXPECT_FALSE(IsPlayableCell(target)) << name << " step " << step.delta;
            } else {
                const std::string expected{char('a' + f), char('0' + r)};
                EXPECT_EQ(SquareNames[target], expected) << name << " step " << step.delta;
            }
        }
    }
    for (std::uint8_t cell : BorderCellList) {
        EXPECT_FALSE(IsPlayableCell(cell));
        EXPECT_STREQ(SquareNames[cell], "");
        EXPECT_EQ(SquareNumbers[cell], 0);
    }
}

// Every position from outside the program (the command line, game files) is
// checked here; the first fault is named, in words a user can act on.
TEST(PositionText, CheckAcceptsPlayablePositionsAndNamesTheFirstFault) {
    // The initial position with the characters from `at` on replaced.
    auto initialWith = [](std::size_t at, std::string_view text) {
        std::string position = InitialPosition;
        return position.replace(at, text.size(), text);
    };
    const std::string good[] = {
        InitialPosition,
        initialWith(32, "b"),
        "...............................Ww",
        // Kings may stand anywhere; men on their own first row are fine.
        "W..bB.......................w..Bb",
        "WWWWWWWWWWWW..........BBBBBBBBBBw",
    };
    for (const std::string& position : good) EXPECT_EQ(CheckPositionText(position), "") << position;

    struct Bad {
        std::string position;
        std::string problem;
    };
    const Bad bad[] = {
        {"", "a position has 33 characters, this one 0"},
        {std::string(InitialPosition).substr(0, 32), "a position has 33 characters, this one 32"},
        {std::string(InitialPosition) + "w", "a position has 33 characters, this one 34"},
        {initialWith(12, "x"), "character 13 of the position is \"x\"; a square is one of . w b W B"},
        {initialWith(0, std::string(1, '\0')),
         "character 1 of the position is \"\\x00\"; a square is one of . w b W B"},
        {initialWith(31, "\xff"), "character 32 of the position is \"\\xFF\"; a square is one of . w b W B"},
        {initialWith(0, "w"), "a white man stands on b8, White's last row"},
        {"...w............................b", "a white man stands on h8, White's last row"},
        {"............................b...w", "a black man stands on a1, Black's last row"},
        {"...............................bw", "a black man stands on g1, Black's last row"},
        // The first fault in reading order is the one named.
        {"w.......x.......................?", "a white man stands on b8, White's last row"},
        {initialWith(32, "W"), "the side to move (character 33 of the position) must be w or b"},
        {initialWith(32, "."), "the side to move (character 33 of the position) must be w or b"},
        {initialWith(12, "w"), "White has 13 pieces; a side has at most 12"},
        {initialWith(19, "B"), "Black has 13 pieces; a side has at most 12"},
    };
    for (const Bad& c : bad) EXPECT_EQ(CheckPositionText(c.position), c.problem) << c.position;
}

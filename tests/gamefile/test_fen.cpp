// FEN both ways: square names written, names and numbers read, and a clear
// fault for a text that is no FEN.
#include <cstdio>

#include "../test_board.h"
#include "gamefile_helpers.h"
#include "notation/fen.h"

using namespace korvel;
using namespace korvel::test;

namespace {

TEST(Fen, WrittenWithNamesAndReadBackFromNamesOrNumbers) {
    struct Case {
        std::string position;
        const char* fen;       // squares in the order of the position string, b8 first
        const char* numbered;  // the same position with numbered squares
    };
    const Case cases[] = {
        {PositionOf({{"c3", 'w'}, {"e3", 'w'}, {"h6", 'W'}, {"b8", 'b'}, {"d8", 'b'}}, 'w'), "W:WKh6,c3,e3:Bb8,d8",
         "W:W22,23,K12:B1,2"},
        {InitialPosition, "W:Wa3,c3,e3,g3,b2,d2,f2,h2,a1,c1,e1,g1:Bb8,d8,f8,h8,a7,c7,e7,g7,b6,d6,f6,h6",
         "W:W21-32:B1-12"},
        {PositionOf({{"a3", 'w'}, {"e1", 'W'}, {"b8", 'b'}, {"d8", 'B'}}, 'b'), "B:Wa3,Ke1:Bb8,Kd8", "B:W21,K31:B1,K2"},
        {PositionOf({{"g1", 'W'}}, 'w'), "W:WKg1:B", "W:WK32"},
        {PositionOf({{"b8", 'B'}}, 'b'), "B:W:BKb8", "B:BK1"},
    };
    for (const Case& c : cases) {
        const std::string written = FenOfPosition(c.position);
        EXPECT_EQ(written, c.fen);
        for (const std::string& text : {written, std::string(c.numbered)}) {
            const FenRead read = ReadFen(text);
            ASSERT_TRUE(read.Ok()) << text << ": " << read.Problem;
            EXPECT_EQ(read.Position, c.position) << text;
        }
    }
}

// What people paste: blanks and line breaks anywhere, either side first, a
// full stop, a move counter, a whole tag copied out of a file.
TEST(Fen, ReadingToleratesTheFormsFoundInTheWild) {
    const std::string position = PositionOf({{"c3", 'w'}, {"e1", 'W'}, {"f6", 'b'}, {"h2", 'B'}}, 'b');
    for (const char* text :
         {"B:Wc3,Ke1:Bf6,Kh2", " b : W C3 , K e1 :\r\n B f6, KH2 \n", "B:Bf6,Kh2:Wc3,Ke1.", "B:W22,K31:B11,K28:H0:F12",
          "[FEN \"B:Wc3,Ke1:Bf6,Kh2\"]", "  [fen \"B:W22,K31:B11,K28.\"] "}) {
        const FenRead read = ReadFen(text);
        ASSERT_TRUE(read.Ok()) << text << ": " << read.Problem;
        EXPECT_EQ(read.Position, position) << text;
    }
}

TEST(Fen, TextThatIsNoFenIsRefusedWithItsFault) {
    struct Case {
        const char* text;
        FenFault fault;
        const char* detail;
    };
    const Case cases[] = {
        {"", FenFault::SideToMove, ""},
        {"Wc3:Bf6", FenFault::SideToMove, ""},
        {"X:Wc3:Bf6", FenFault::SideToMove, ""},
        {"W:Wc3,a2:Bf6", FenFault::Square, "a2"},
        {"W:Wc3:Bi9", FenFault::Square, "i9"},
        {"W:W33", FenFault::Square, "33"},
        {"W:WK:Bf6", FenFault::Square, "K"},
        {"W:Wc3-e3", FenFault::Square, "c3-e3"},
        {"W:W32-21", FenFault::Range, "32-21"},
        {"W:Wc3,22", FenFault::Twice, "c3"},
        {"W:Wc3:BKc3", FenFault::Twice, "c3"},
        // A W with anything but lists of squares after it is no empty board.
        {"W:", FenFault::NoSquares, ""},
        {"W:nothing:to:see", FenFault::NoSquares, ""},
    };
    for (const Case& c : cases) {
        const FenRead read = ReadFen(c.text);
        EXPECT_EQ(read.Fault, c.fault) << c.text;
        EXPECT_EQ(read.Detail, c.detail) << c.text;
        EXPECT_FALSE(read.Problem.empty()) << c.text;
        EXPECT_TRUE(read.Position.empty()) << c.text;
    }
}

// Each numbered square on its own, read as the square it names: 1 is b8, 5
// is a7, 32 is g1, in the order of the position string.
TEST(Fen, EveryNumberedSquareIsTheSquareItNames) {
    const FenRead mixed = ReadFen("W:W21:B5");
    ASSERT_TRUE(mixed.Ok()) << mixed.Problem;
    EXPECT_EQ(mixed.Position, PositionOf({{"a3", 'w'}, {"a7", 'b'}}, 'w'));
    for (int number = 1; number <= 32; ++number) {
        const char* square = SquareNames[PlayableCells[number - 1]];
        for (const char* form : {"W:W%d", "B:BK%d"}) {
            char fen[16];
            std::snprintf(fen, sizeof fen, form, number);
            const FenRead read = ReadFen(fen);
            ASSERT_TRUE(read.Ok()) << fen << ": " << read.Problem;
            EXPECT_EQ(read.Position, PositionOf({{square, form[2] == 'W' ? 'w' : 'B'}}, form[0] == 'W' ? 'w' : 'b'))
                << fen << " is " << square;
        }
    }
    // A pasted "W:" with a megabyte of anything is refused as no FEN.
    EXPECT_EQ(ReadFen("W:" + std::string(1 << 20, 'x')).Fault, FenFault::NoSquares);
}

}  // namespace

#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../test_board.h"
#include "engine/keys.h"
#include "engine/pieces_and_moves.h"
#include "engine/position.h"
#include "files/book.h"

using namespace korvel;

namespace {

constexpr const char* EmptyBoard = "................................";

// A position with squares changed: "c3=. d4=w" empties c3 and puts a white
// man on d4; side is 'w' or 'b'. The base is the initial position unless told.
std::string Edited(const std::string& edits, char side, const char* base = InitialPosition) {
    std::string position = std::string(base).substr(0, 32);
    std::istringstream in(edits);
    std::string edit;
    while (in >> edit) {
        for (int k = 0; k < 32; ++k)
            if (edit.compare(0, 2, SquareNames[PlayableCells[k]]) == 0) position[k] = edit[3];
    }
    return position + side;
}

int CountOnBoard(std::uint8_t colourBit) {
    int count = 0;
    for (std::uint8_t cell : PlayableCells)
        if (Board[cell] & colourBit) ++count;
    return count;
}

class BookTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DrawPieceKeys(12345); }
    void SetUp() override { SetStartPosition(); }

    OpeningBook Book;
    RandomSource Random;

    // After any line the key and the counts must describe the board, or the
    // search would start from a position it cannot recognise.
    static void ExpectConsistentState() {
        EXPECT_EQ(HashKey, ComputeHashKey());
        EXPECT_EQ(WhiteCount, CountOnBoard(WhiteBit));
        EXPECT_EQ(BlackCount, CountOnBoard(BlackBit));
    }
};

struct LineCase {
    const char* name;
    const char* line;
    std::string expected;  // position string after the line
    bool ok;
    const char* badToken;
    int played;
    int passedOver;
    BookFault fault = BookFault::None;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

const std::string Initial = InitialPosition;
const std::string AfterC3D4F6G5 = Edited("c3=. d4=w f6=. g5=b", 'w');
const std::string AfterCaptureOnF6 = Edited("c3=. f6=w", 'b');  // cd4 fe5 d:f6
const std::string AfterCD4FE5 = Edited("c3=. d4=w f6=. e5=b", 'w');

const LineCase LineCases[] = {
    // Nothing decides the notation: the position stays as it was.
    {"EmptyLine", "", Initial, true, "", 0, 1},
    {"OneCharTokens", "a b c", Initial, true, "", 0, 3},
    {"TwoCharTokens", "ab cd e1", Initial, true, "", 0, 3},
    {"LongTokens", "c3d4xx f6g5yy", Initial, true, "", 0, 2},
    // Cell notation.
    {"CellMoves", "c3d4 f6g5", AfterC3D4F6G5, true, "", 2, 0},
    {"CellUpperCase", "C3D4 F6G5", AfterC3D4F6G5, true, "", 2, 0},
    {"CellMixedCase", "c3D4 F6g5", AfterC3D4F6G5, true, "", 2, 0},
    {"PassHandsFirstMoveToBlack", ". f6g5", Edited("f6=. g5=b", 'w'), true, "", 2, 0},
    {"CellLabelAhead", "1) c3d4 f6g5", AfterC3D4F6G5, true, "", 2, 1},
    {"CellIgnoresAfterFourth", "c3d4 f6g5!?", AfterC3D4F6G5, true, "", 2, 0},
    // A four-character token is two square names in a cell line and a file
    // letter, an ignored character and a square in a compact line.
    {"CellReadsFourCharsAsTwoSquares", "c3d4 f6e5 d4f6", Edited("c3=. f6=w e5=b", 'b'), true, "", 3, 0},
    {"CompactReadsFourCharsAsFileAndSquare", "cd4 fe5 d4f6", AfterCaptureOnF6, true, "", 3, 0},
    {"CellColonIsNoSquare", "c3d4 f:e5", Edited("c3=. d4=w", 'b'), false, "f:e5", 1, 0},
    {"CellTooShortTokenSkipped", "c3d4 f6g f6g5", AfterC3D4F6G5, true, "", 2, 1},
    {"CellEmptyTokenSkipped", "c3d4  f6g5", AfterC3D4F6G5, true, "", 2, 1},
    {"CellTrailingSpace", "c3d4 f6g5 ", AfterC3D4F6G5, true, "", 2, 0},
    // Relocation has no checks, yet the counts follow the board.
    {"CellOntoOccupiedSquare", "c3f6", Edited("c3=. f6=w", 'b'), true, "", 1, 0},
    {"CellOntoItself", "c3c3", Initial.substr(0, 32) + 'b', true, "", 1, 0},
    {"CellFromEmptySquare", "d4e5", Initial.substr(0, 32) + 'b', true, "", 1, 0},
    // Compact notation.
    {"CompactCapture", "cd4 fe5 d:f6", AfterCaptureOnF6, true, "", 3, 0},
    {"CompactUpperCase", "CD4 FE5 D:F6", AfterCaptureOnF6, true, "", 3, 0},
    {"CompactFourCharQuietMove", "cd4 f-e5", AfterCD4FE5, true, "", 2, 0},
    {"CompactIgnoresAfterFourth", "cd4 fe5 dxf6+", AfterCaptureOnF6, true, "", 3, 0},
    {"CompactLabelAhead", "1. cd4 fe5 d:f6", AfterCaptureOnF6, true, "", 3, 1},
    // A quiet move while a capture is due, or a file that cannot reach the
    // square, makes nothing and the same side plays the next token.
    {"CompactQuietWhileCaptureDue", "cd4 fe5 ab4 d:f6", AfterCaptureOnF6, true, "", 3, 1},
    {"CompactWrongFile", "cd4 ae5 fe5", AfterCD4FE5, true, "", 2, 1},
    {"CompactNoSuchMove", "ce5 cd4", Edited("c3=. d4=w", 'b'), true, "", 1, 1},
    {"CompactTooShortSkipped", "cd4 f fe e fe5", AfterCD4FE5, true, "", 2, 3},
    {"CompactEmptyTokenSkipped", "cd4  fe5", AfterCD4FE5, true, "", 2, 1},
    {"CompactNoFileLetter", "cd4 ie5 1e5 :e5 fe5", AfterCD4FE5, true, "", 2, 3},
    // A square name that matches no square stops the line before its token.
    {"CompactBadSquare", "cd4 fz9 fe5", Edited("c3=. d4=w", 'b'), false, "fz9", 1, 0},
    {"CompactBadSquareLong", "cd4 f:e9 fe5", Edited("c3=. d4=w", 'b'), false, "f:e9", 1, 0},
    {"CompactBadSquareBeforeBadFile", "cd4 iz9", Edited("c3=. d4=w", 'b'), false, "iz9", 1, 0},
    {"CellBadFromSquare", "c3d4 i6g5 f6g5", Edited("c3=. d4=w", 'b'), false, "i6g5", 1, 0},
    {"CellBadToSquare", "c3d4 f6g9", Edited("c3=. d4=w", 'b'), false, "f6g9", 1, 0},
    // A light square is no square of the game.
    {"CellLightSquare", "c3d3", Initial, false, "c3d3", 0, 0},
    // A man put on its own last row stands where it would have been crowned:
    // no game reaches that, and the program's own files refuse it.
    {"CellWhiteManOntoRowEight", "a1b8 c3d4", Initial, false, "a1b8", 0, 0, BookFault::ImpossiblePosition},
    {"CellBlackManOntoRowOne", "c3d4 b6a1", Edited("c3=. d4=w", 'b'), false, "b6a1", 1, 0,
     BookFault::ImpossiblePosition},
};

class BookLineTest : public BookTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(BookLineTest, PlaysLine) {
    const LineCase& c = GetParam();
    const BookPlayResult result = PlayBookLine(GameBoard, GameMoves, c.line);
    EXPECT_EQ(PositionToString(), c.expected);
    EXPECT_EQ(result.ok, c.ok);
    EXPECT_EQ(result.badToken, c.badToken);
    EXPECT_EQ(result.tokensPlayed, c.played);
    EXPECT_EQ(result.tokensPassedOver, c.passedOver);
    EXPECT_EQ(result.fault, c.ok ? BookFault::None : c.fault == BookFault::None ? BookFault::UnknownSquare : c.fault);
    ExpectConsistentState();
}

INSTANTIATE_TEST_SUITE_P(Lines, BookLineTest, ::testing::ValuesIn(LineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A capture of two pieces is named by its file and its landing square only.
// (As the first token, "c:c7" would fix cell notation.)
TEST_F(BookTest, CompactMultiCapture) {
    SetPosition(Edited("c3=w d4=b d6=b h6=b", 'w', EmptyBoard));
    const BookPlayResult result = PlayBookLine(GameBoard, GameMoves, "cc7");
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.tokensPlayed, 1);
    EXPECT_EQ(PositionToString(), Edited("c7=w h6=b", 'b', EmptyBoard));
    ExpectConsistentState();
}

class BookFileTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        dir_ =
            std::filesystem::temp_directory_path() / ("korvel_book_test_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& content) {
        const std::filesystem::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    std::filesystem::path dir_;
};

TEST_F(BookFileTest, MissingFileNamesItAndLeavesBookEmpty) {
    Book[0] = "stale";
    const std::string path = (dir_ / "fly.dat").string();
    const BookReadResult result = ReadBook(path, Book);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("File not found"), std::string::npos) << result.error;
    for (const std::string& entry : Book) EXPECT_TRUE(entry.empty());

    // An empty book plays nothing.
    int index = -1;
    const BookPlayResult played = PlayRandomOpening(GameBoard, GameMoves, Book, Random, &index);
    EXPECT_TRUE(played.ok);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, BookLines);
    EXPECT_EQ(PositionToString(), Initial);
}

// A pipe as fly.dat once blocked the start for ever, /dev/zero ate memory
// and a folder showed "I/O error 21": each is refused at once, by name.
TEST_F(BookFileTest, WhatIsNoFileIsRefusedAtOnce) {
    const std::string pipe = (dir_ / "pipe.dat").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* reason;
    };
    for (const Case& c :
         {Case{pipe, "it is a named pipe (FIFO), not a file"}, Case{"/dev/zero", "it is a device, not a file"},
          Case{dir_.string(), "it is a folder, not a file"}}) {
        Book[0] = "stale";
        const BookReadResult result = ReadBook(c.path, Book);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, "Cannot read the opening book \"" + c.path + "\": " + c.reason);
        EXPECT_TRUE(Book[0].empty());
    }
}

// Lines are read up to MaxBookLineLength characters; a longer one stops the
// book there, keeping the lines before it, however long the file.
TEST_F(BookFileTest, ALineLongerThanTheLimitEndsTheBook) {
    const std::string longest(MaxBookLineLength, 'x');
    for (const char* lineEnd : {"\n", "\r\n", ""}) {
        ASSERT_TRUE(ReadBook(Write("fly.dat", "cd4\n" + longest + lineEnd), Book).ok) << "CR LF or not";
        EXPECT_EQ(Book[1], longest);
        const BookReadResult result = ReadBook(Write("fly.dat", "cd4\n" + longest + "x" + lineEnd + "cb4\n"), Book);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find("line 2 is longer than 4096 characters"), std::string::npos) << result.error;
        EXPECT_EQ(Book[0], "cd4");
        EXPECT_TRUE(Book[1].empty());
        EXPECT_TRUE(Book[2].empty());
    }
    EXPECT_FALSE(ReadBook(Write("fly.dat", std::string(5 << 20, 'x')), Book).ok) << "a line of 5 MB";
}

TEST_F(BookFileTest, ReadsLinesWithEitherLineEnd) {
    const std::string longLine(MaxBookLineLength, 'x');
    const std::string path = Write("fly.dat", "cd4 fe5\r\nc3d4 f6g5\n\n" + longLine + "\r\n. f6g5");
    const BookReadResult result = ReadBook(path, Book);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(Book[0], "cd4 fe5");
    EXPECT_EQ(Book[1], "c3d4 f6g5");
    EXPECT_EQ(Book[2], "");
    EXPECT_EQ(Book[3], longLine);
    EXPECT_EQ(Book[4], ". f6g5");
    for (int i = 5; i < BookLines; ++i) EXPECT_TRUE(Book[i].empty()) << i;
}

TEST_F(BookFileTest, ReadsOnlyTheFirstLinesOfALongFile) {
    std::string content;
    for (int i = 0; i < BookLines + 40; ++i) content += "line" + std::to_string(i) + "\n";
    ASSERT_TRUE(ReadBook(Write("fly.dat", content), Book).ok);
    EXPECT_EQ(Book[0], "line0");
    EXPECT_EQ(Book[BookLines - 1], "line" + std::to_string(BookLines - 1));
}

TEST_F(BookFileTest, RandomOpeningPlaysTheDrawnLine) {
    std::string content;
    // Different lines, so the position tells which one was played.
    const char* lines[] = {"cd4", "cb4", "ed4", "ef4", "gf4", "gh4", "ab4"};
    for (int i = 0; i < BookLines; ++i) content += std::string(lines[i % 7]) + "\n";
    ASSERT_TRUE(ReadBook(Write("fly.dat", content), Book).ok);
    Random = RandomSource(99);
    for (int draw = 0; draw < 20; ++draw) {
        SetStartPosition();
        int index = -1;
        ASSERT_TRUE(PlayRandomOpening(GameBoard, GameMoves, Book, Random, &index).ok);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, BookLines);
        const std::string reached = PositionToString();
        SetStartPosition();
        PlayBookLine(GameBoard, GameMoves, Book[index]);
        EXPECT_EQ(reached, PositionToString());
        EXPECT_EQ(reached[32], 'b');
    }
}

}  // namespace

// The book the program ships with: data/fly.dat.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "../test_board.h"
#include "book_check.h"
#include "engine/position.h"
#include "files/book.h"

using namespace korvel;

namespace {

// The shipped book, read once for all its tests.
OpeningBook Book;

const std::string BookPath = std::string(KORVEL_DATA_DIR) + "/fly.dat";

int CountTokens(const std::string& line) {
    std::istringstream in(line);
    std::string token;
    int count = 0;
    while (in >> token) ++count;
    return count;
}

class ShippedBook : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bookcheck::PrepareEngine();
        const BookReadResult read = ReadBook(BookPath, Book);
        ASSERT_TRUE(read.ok) << read.error;
    }
};

// A line that is short of moves, or a token that plays nothing, would start
// games from a position the book's author never meant.
TEST_F(ShippedBook, HasExactlyTheLinesReadAndEveryTokenPlays) {
    std::ifstream file(BookPath, std::ios::binary);
    std::string raw;
    int fileLines = 0;
    while (std::getline(file, raw)) ++fileLines;
    EXPECT_EQ(fileLines, BookLines) << "lines past the last one read are never used";

    std::set<std::string> seen;
    for (int i = 0; i < BookLines; ++i) {
        const std::string& line = Book[i];
        ASSERT_FALSE(line.empty()) << "line " << i + 1;
        EXPECT_TRUE(seen.insert(line).second) << "line " << i + 1 << " repeats: " << line;
        EXPECT_EQ(line.find("  "), std::string::npos) << "line " << i + 1;
        EXPECT_NE(line.back(), ' ') << "line " << i + 1;

        SetStartPosition();
        const BookPlayResult played = PlayBookLine(GameBoard, GameMoves, line);
        EXPECT_TRUE(played.ok) << "line " << i + 1 << ": bad token " << played.badToken;
        EXPECT_EQ(played.tokensPassedOver, 0) << "line " << i + 1 << ": " << line;
        EXPECT_EQ(played.tokensPlayed, CountTokens(line)) << "line " << i + 1 << ": " << line;
        const int moves = CountTokens(line) - (line[0] == '.' ? 1 : 0);
        EXPECT_GE(moves, 4) << "line " << i + 1;
        EXPECT_LE(moves, 12) << "line " << i + 1;
    }
}

// No line may hand the opponent material or a winning game.
TEST_F(ShippedBook, EveryLineEndsLevel) {
    for (int i = 0; i < BookLines; ++i) {
        SetStartPosition();
        PlayBookLine(GameBoard, GameMoves, Book[i]);
        const std::int32_t score = bookcheck::ScorePosition(GameBoard, bookcheck::CheckDepth);
        EXPECT_LE(std::abs(score), bookcheck::ScoreLimit) << "line " << i + 1 << ": " << Book[i];
    }
}

}  // namespace

// The test book of measuring matches: every line plays whole, once, and
// leaves a quiet position with equal material, so that the edge a match
// starts from lies in the position and not in a piece up or a capture due.
TEST(SmallEdgeBook, EveryLinePlaysWholeToAQuietEvenPosition) {
    bookcheck::PrepareEngine();
    std::ifstream file(std::string(KORVEL_DATA_DIR) + "/small-edge.dat", std::ios::binary);
    ASSERT_TRUE(file);
    std::set<std::string> seen;
    std::string line;
    int lines = 0;
    while (std::getline(file, line)) {
        ++lines;
        ASSERT_FALSE(line.empty()) << "line " << lines;
        EXPECT_TRUE(seen.insert(line).second) << "line " << lines << " repeats: " << line;
        SetStartPosition();
        const BookPlayResult played = PlayBookLine(GameBoard, GameMoves, line);
        ASSERT_TRUE(played.ok) << "line " << lines << ": bad token " << played.badToken;
        EXPECT_EQ(played.tokensPassedOver, 0) << "line " << lines << ": " << line;
        EXPECT_EQ(played.tokensPlayed, CountTokens(line)) << "line " << lines << ": " << line;
        EXPECT_FALSE(bookcheck::CaptureIsDue(GameBoard)) << "line " << lines << ": " << line;
        EXPECT_EQ(WhiteCount, BlackCount) << "line " << lines << ": " << line;
    }
    // A match reads no more lines than a book holds.
    EXPECT_GE(lines, 100);
    EXPECT_LE(lines, BookLines);
}

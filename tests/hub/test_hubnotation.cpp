// Hub positions and moves against the engine's own.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/generator.h"
#include "engine/position.h"
#include "hub/hubnotation.h"

using namespace korvel;
using namespace korvel::hub;

namespace {

std::vector<Move> LegalMoves(const std::string& text) {
    Position position;
    SetPosition(position, text);
    static MoveStack moves;
    GenerateLegal(position, moves, 0);
    return std::vector<Move>(moves.MoveList + 1, moves.MoveList + moves.MoveListEnd[0] + 1);
}

}  // namespace

TEST(HubNotation, PositionsTranslateBothWays) {
    const std::string hub = "Wbbbbbbbbbbbbeeeeeeeewwwwwwwwwwww";
    EXPECT_EQ(PositionFromHub(hub), std::string(InitialPosition));
    EXPECT_EQ(PositionToHub(InitialPosition), hub);
    // Square 1 is b8, 5 is a7, 32 is g1; kings keep their case.
    EXPECT_EQ(PositionFromHub("BWeeebeeeeeeeeeeeeeeeeeeeeeeeeeeB"), "W...b..........................Bb");
    for (const char* bad : {"", "Wbbb", "Xbbbbbbbbbbbbeeeeeeeewwwwwwwwwwww", "Wbbbbbbbbbbbb.eeeeeeewwwwwwwwwwww",
                            "Wbbbbbbbbbbbbeeeeeeeewwwwwwwwwwwwe"})
        EXPECT_FALSE(PositionFromHub(bad).has_value()) << bad;
}

TEST(HubNotation, QuietMovesAndCapturesByTheirTakenPieces) {
    const std::vector<Move> opening = LegalMoves(InitialPosition);
    const Move* c3d4 = FindHubMove("22-18", opening);
    ASSERT_NE(c3d4, nullptr);
    EXPECT_EQ(MoveToHub(*c3d4), "22-18");
    EXPECT_EQ(FindHubMove("22-19", opening), nullptr);  // no such move
    EXPECT_EQ(FindHubMove("22x18", opening), nullptr);  // not a capture
    for (const char* junk : {"", "22", "22-", "0-4", "33-1", "22-18-14", "a-b", "1234-5"})
        EXPECT_EQ(FindHubMove(junk, opening), nullptr) << junk;

    // A white man on c3 (22) takes four men round the square back to c3,
    // either way round: both routes leave the same position, and the text
    // stands for the first.
    const std::vector<Move> circle = LegalMoves("........bb......bb...w..........w");
    ASSERT_EQ(circle.size(), 2u);
    EXPECT_EQ(MoveToHub(circle[0]), "22x22x18x10x9x17");
    EXPECT_EQ(FindHubMove("22x22x9x10x17x18", circle), &circle[0]);
    EXPECT_EQ(FindHubMove("22x22x9x10x17", circle), nullptr);
    // Written short, the two routes still have one meaning.
    EXPECT_EQ(FindHubMove("22x22", circle), &circle[0]);
    // A king round the same pieces both ways, as a client sends it short.
    const std::optional<std::string> kingCircle = PositionFromHub("BWeeeeeeweewbbWeeeebBeweWWeeeweee");
    ASSERT_TRUE(kingCircle);
    const std::vector<Move> kingMoves = LegalMoves(*kingCircle);
    const HubMoveMatch king = MatchHubMove("20x20", kingMoves);
    ASSERT_NE(king.Matched, nullptr) << king.Problem;
    EXPECT_EQ(MoveToHub(*king.Matched).substr(0, 6), "20x20x");
}

TEST(HubNotation, TakenPiecesTellRoutesBetweenTheSameSquaresApart) {
    // Two routes from c1 (30) to c5 (14): over d2 and d4, or over b2 and b4.
    Move right{};
    right.From = PlayableCells[29];
    right.To = PlayableCells[13];
    right.CaptureCount = 2;
    right.Captured[0] = PlayableCells[25];
    right.Captured[1] = PlayableCells[17];
    Move left = right;
    left.Captured[0] = PlayableCells[24];
    left.Captured[1] = PlayableCells[16];
    const std::vector<Move> routes{right, left};
    EXPECT_EQ(MoveToHub(right), "30x14x26x18");
    EXPECT_EQ(FindHubMove("30x14x18x26", routes), &routes[0]);
    EXPECT_EQ(FindHubMove("30x14x17x25", routes), &routes[1]);
    EXPECT_EQ(MatchHubMove("30x14", routes).Problem, "is ambiguous: give the captured squares");
    EXPECT_EQ(MatchHubMove("30x14x18x25", routes).Problem, "is not a legal move");
    EXPECT_EQ(MatchHubMove("30=14", routes).Problem.substr(0, 9), "is not a ");
}

// pydraughts 0.6 numbers the squares of Russian moves from a1 (a1 is 1, c3
// 10, b8 29) while its positions count from b8.
TEST(HubNotation, MovesCanBeNumberedFromA1) {
    const std::vector<Move> opening = LegalMoves(InitialPosition);
    const Move* c3d4 = FindHubMove("22-18", opening);
    ASSERT_NE(c3d4, nullptr);
    EXPECT_EQ(MoveToHub(*c3d4, MoveSquares::FromA1), "10-14");
    EXPECT_EQ(MatchHubMove("10-14", opening, MoveSquares::FromA1).Matched, c3d4);
    const Move* a3b4 = MatchHubMove("9-13", opening, MoveSquares::FromA1).Matched;
    ASSERT_NE(a3b4, nullptr);
    EXPECT_EQ(MoveToHub(*a3b4), "21-17");
    EXPECT_EQ(FindHubMove("9-13", opening), nullptr);
    // The four men round c3, taken in either numbering.
    const std::vector<Move> circle = LegalMoves("........bb......bb...w..........w");
    EXPECT_EQ(MatchHubMove(MoveToHub(circle[1], MoveSquares::FromA1), circle, MoveSquares::FromA1).Matched, &circle[0]);
}

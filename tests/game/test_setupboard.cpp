// The set-up mode's board: a click cycles a square through the pieces, never
// through a man that cannot stand there, a piece dragged moves, and the
// position is checked as a start when the mode is left.
#include <gtest/gtest.h>

#include <vector>

#include "../test_board.h"
#include "engine/board_helpers.h"
#include "game/setupboard.h"

using namespace korvel;
using korvel::test::CellOf;
using korvel::test::PositionOf;

namespace {

std::vector<std::uint8_t> CycleOnce(SetUpBoard& board, const char* square) {
    std::vector<std::uint8_t> seen;
    for (int click = 0; click < 5; ++click) {
        board.Cycle(CellOf(square));
        seen.push_back(board.PieceOn(CellOf(square)));
    }
    return seen;
}

TEST(SetUpBoard, ClicksCycleThePiecesAndPassOverAManOnItsLastRow) {
    SetUpBoard board;
    board.Clear();
    using Pieces = std::vector<std::uint8_t>;
    EXPECT_EQ(CycleOnce(board, "c3"), (Pieces{WhiteMan, WhiteKing, BlackMan, BlackKing, Empty}));
    EXPECT_EQ(CycleOnce(board, "d8"), (Pieces{WhiteKing, BlackMan, BlackKing, Empty, WhiteKing}));
    EXPECT_EQ(CycleOnce(board, "e1"), (Pieces{WhiteMan, WhiteKing, BlackKing, Empty, WhiteMan}));
    EXPECT_EQ(board.Position(), PositionOf({{"d8", 'W'}, {"e1", 'w'}}, 'w'));
    board.Cycle(13);  // a border cell is no square
    board.Put(CellOf("f6"), BlackMan);
    EXPECT_EQ(board.Position(), PositionOf({{"d8", 'W'}, {"e1", 'w'}, {"f6", 'b'}}, 'w'));
}

TEST(SetUpBoard, ADraggedPieceMovesOverWhatStoodThereAndIsCrownedOnItsLastRow) {
    SetUpBoard board(PositionOf({{"c3", 'w'}, {"f6", 'b'}, {"h2", 'B'}}, 'w'));
    EXPECT_TRUE(board.Move(CellOf("c3"), CellOf("f6")));
    EXPECT_EQ(board.Position(), PositionOf({{"f6", 'w'}, {"h2", 'B'}}, 'w'));
    EXPECT_TRUE(board.Move(CellOf("f6"), CellOf("g7")));
    EXPECT_TRUE(board.Move(CellOf("g7"), CellOf("h8")));
    EXPECT_EQ(board.PieceOn(CellOf("h8")), WhiteKing) << "a white man on row 8";
    EXPECT_TRUE(board.Move(CellOf("h2"), CellOf("a1")));
    EXPECT_EQ(board.PieceOn(CellOf("a1")), BlackKing) << "a king stays a king";
    board.Put(CellOf("d4"), BlackMan);
    EXPECT_TRUE(board.Move(CellOf("d4"), CellOf("c1")));
    EXPECT_EQ(board.PieceOn(CellOf("c1")), BlackKing) << "a black man on row 1";
    const std::string before = board.Position();
    EXPECT_FALSE(board.Move(CellOf("e5"), CellOf("d6"))) << "nothing to move";
    EXPECT_FALSE(board.Move(CellOf("a1"), CellOf("a1")));
    EXPECT_FALSE(board.Move(CellOf("a1"), 13)) << "a border cell is no square";
    EXPECT_FALSE(board.Move(13, CellOf("a1")));
    EXPECT_EQ(board.Position(), before);
}

TEST(SetUpBoard, ClearInitialSideAndTheCheckOnLeaving) {
    SetUpBoard board(PositionOf({{"c3", 'w'}}, 'b'));
    EXPECT_EQ(board.SideToMove(), 1);
    EXPECT_EQ(board.Check().Fault, PositionFault::BlackHasNoMove);
    board.Put(CellOf("f6"), BlackMan);
    EXPECT_TRUE(board.Check().Ok());
    board.SetSideToMove(0);
    EXPECT_EQ(board.Position(), PositionOf({{"c3", 'w'}, {"f6", 'b'}}, 'w'));
    board.Clear();
    EXPECT_EQ(board.Check().Fault, PositionFault::NoPieces);
    board.SetInitial();
    EXPECT_EQ(board.Position(), InitialPosition);
}

}  // namespace

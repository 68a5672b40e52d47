// A position set up by hand starts a game only when it is one: the faults of
// any position text, and a side to move that can move.
#include <gtest/gtest.h>

#include <string>

#include "../test_board.h"
#include "board_helpers.h"
#include "engine/keys.h"
#include "engine/setup.h"

using namespace korvel;
using namespace korvel::test;

namespace {

TEST(SetUpPosition, TableOfPositionsGivesTheFaultAndWhatItNames) {
    DrawPieceKeys(7);
    struct Case {
        const char* what;
        std::string position;
        PositionFault fault;
        const char* detail;
    };
    const Case cases[] = {
        {"initial position", InitialPosition, PositionFault::None, ""},
        {"a study with kings, Black to move",
         PositionOf({{"c3", 'w'}, {"e3", 'w'}, {"h6", 'W'}, {"b8", 'b'}, {"d8", 'b'}}, 'b'), PositionFault::None, ""},
        {"White to move and Black without pieces", PositionOf({{"c3", 'w'}}, 'w'), PositionFault::None, ""},
        {"men on their own first rows", PositionOf({{"a1", 'w'}, {"h8", 'b'}}, 'w'), PositionFault::None, ""},
        {"13 white pieces", std::string(InitialPosition).replace(12, 1, "w"), PositionFault::TooManyWhite, "13"},
        {"13 black pieces", std::string(InitialPosition).replace(19, 1, "B"), PositionFault::TooManyBlack, "13"},
        {"white man on row 8", PositionOf({{"d8", 'w'}, {"a7", 'b'}}, 'w'), PositionFault::WhiteManOnLastRow, "d8"},
        {"black man on row 1", PositionOf({{"c3", 'w'}, {"e1", 'b'}}, 'b'), PositionFault::BlackManOnLastRow, "e1"},
        {"empty board", PositionOf({}, 'w'), PositionFault::NoPieces, ""},
        {"White to move without pieces", PositionOf({{"b8", 'B'}}, 'w'), PositionFault::WhiteHasNoMove, ""},
        // The black man on h2 can only go to g1, where a white man stands.
        {"Black to move and blocked", PositionOf({{"h2", 'b'}, {"g1", 'w'}, {"e1", 'w'}}, 'b'),
         PositionFault::BlackHasNoMove, ""},
        {"side to move missing", std::string(InitialPosition).substr(0, 32), PositionFault::Length, "32"},
        {"a letter that is no piece", std::string(InitialPosition).replace(4, 1, "x"), PositionFault::Letter, "5"},
    };
    const std::string shown = PositionOf({{"e3", 'w'}, {"f6", 'b'}}, 'b');
    SetPosition(shown);
    const std::uint64_t key = HashKey;
    for (const Case& c : cases) {
        const PositionCheck check = CheckSetUpPosition(c.position);
        EXPECT_EQ(check.Fault, c.fault) << c.what << ": " << check.Problem;
        EXPECT_EQ(check.Detail, c.detail) << c.what;
        EXPECT_EQ(check.Problem.empty(), c.fault == PositionFault::None) << c.what;
        // The board holds the game being left; looking must not move it.
        EXPECT_EQ(PositionToString(), shown) << c.what;
        EXPECT_EQ(HashKey, key) << c.what;
    }
    EXPECT_EQ(CheckSetUpPosition(PositionOf({}, 'b')).Problem, "the board is empty; a position needs a piece");
}

}  // namespace

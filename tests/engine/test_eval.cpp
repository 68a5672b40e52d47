#include <gtest/gtest.h>

#include <random>
#include <string>

#include "../test_board.h"
#include "board_helpers.h"
#include "engine/eval.h"
#include "engine/keys.h"
#include "engine/position.h"

using namespace korvel;
using namespace korvel::test;

namespace {

struct EvalCase {
    const char* what;
    std::string position;
    std::int32_t score;
};

const EvalCase EvalCases[] = {
    {"initial, White to move", InitialPosition, 3},
    {"initial, Black to move", "bbbbbbbbbbbb........wwwwwwwwwwwwb", 3},
    {"Black has no pieces, White to move", PositionOf({{"c3", 'w'}}, 'w'), 10000},
    {"Black has no pieces, Black to move", PositionOf({{"c3", 'w'}}, 'b'), -10000},
    {"White has no pieces, White to move", PositionOf({{"f6", 'B'}}, 'w'), -10000},
    {"White has no pieces, Black to move", PositionOf({{"f6", 'B'}}, 'b'), 10000},
    {"empty board counts as White's win", PositionOf({}, 'w'), 10000},
    {"empty board, Black to move", PositionOf({}, 'b'), -10000},
    {"king against king", PositionOf({{"a1", 'W'}, {"h8", 'B'}}, 'w'), 0},
    {"two kings against one", PositionOf({{"a1", 'W'}, {"c1", 'W'}, {"h8", 'B'}}, 'w'), 0},
    {"one king against two, Black to move", PositionOf({{"a1", 'W'}, {"h8", 'B'}, {"b8", 'B'}}, 'b'), 0},
    {"three kings against one", PositionOf({{"a1", 'W'}, {"c1", 'W'}, {"e1", 'W'}, {"h8", 'B'}}, 'w'), 613},
    {"three kings against one, Black to move", PositionOf({{"a1", 'W'}, {"c1", 'W'}, {"e1", 'W'}, {"h8", 'B'}}, 'b'),
     -607},
    {"a man rules out the kings-only draw", PositionOf({{"c3", 'w'}, {"h8", 'B'}}, 'w'), -217},
    {"flank balance", PositionOf({{"a3", 'w'}, {"c3", 'w'}, {"e3", 'w'}, {"f6", 'b'}, {"h6", 'b'}, {"g7", 'b'}}, 'w'),
     12},
    {"flank balance, Black to move",
     PositionOf({{"a3", 'w'}, {"c3", 'w'}, {"e3", 'w'}, {"f6", 'b'}, {"h6", 'b'}, {"g7", 'b'}}, 'b'), -6},
    {"a king switches the flank term off",
     PositionOf({{"a3", 'w'}, {"c3", 'w'}, {"e3", 'w'}, {"f6", 'b'}, {"h6", 'b'}, {"g7", 'B'}}, 'w'), -217},
    {"unequal numbers of men switch the flank term off",
     PositionOf({{"a3", 'w'}, {"c3", 'w'}, {"b2", 'w'}, {"f6", 'b'}, {"h6", 'b'}}, 'w'), 108},
    // Black man on b2 scores like a White man on g7, on d8 like one on e1.
    {"black man square bonus", PositionOf({{"b2", 'b'}, {"d8", 'b'}, {"a1", 'W'}, {"c1", 'W'}}, 'b'),
     -(330 + 310 - 150 - 115) + 3},
};

void PrintTo(const EvalCase& c, std::ostream* out) { *out << c.position; }

class Evaluation : public ::testing::TestWithParam<EvalCase> {
protected:
    void SetUp() override { DrawPieceKeys(5); }
};

}  // namespace

TEST_P(Evaluation, ScoresFromTheSideToMove) {
    const EvalCase& c = GetParam();
    SetPosition(c.position);
    const Snapshot before = TakeSnapshot();
    EXPECT_EQ(Evaluate(), c.score) << c.what;
    EXPECT_EQ(TakeSnapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, Evaluation, ::testing::ValuesIn(EvalCases),
                         [](const auto& info) { return CaseName(info.param.what); });

// Black's tables are White's turned half round, so a position and its mirror
// image must score the same for the side to move. A wrong entry in the man
// table's mirroring or in the flank counts breaks this.
TEST(EvaluationSymmetry, MirroredPositionScoresTheSame) {
    std::mt19937 random(31);
    for (int round = 0; round < 3000; ++round) {
        const std::string position = RandomPosition(random);
        SetPosition(position);
        const std::int32_t score = Evaluate();
        SetPosition(Mirrored(position));
        ASSERT_EQ(Evaluate(), score) << position << " vs " << Mirrored(position);
    }
}

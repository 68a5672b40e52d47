#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../test_board.h"
#include "board_helpers.h"
#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"
#include "reference_generator.h"

using namespace korvel;
using namespace korvel::test;

namespace {

struct GeneratorCase {
    const char* name;
    std::string position;
    // Long texts in generation order, '+' marking a move that promotes.
    std::vector<std::string> moves;
};

// Positions are given by their pieces; cells not named are empty.
const GeneratorCase GeneratorCases[] = {
    {"initial position", InitialPosition, {"a3b4", "c3b4", "c3d4", "e3d4", "e3f4", "g3f4", "g3h4"}},
    {"king slides nearest first",
     PositionOf({{"c1", 'W'}, {"h8", 'b'}}, 'w'),
     {"c1b2", "c1a3", "c1d2", "c1e3", "c1f4", "c1g5", "c1h6"}},
    {"king slides in all four directions",
     PositionOf({{"d4", 'W'}, {"h8", 'b'}}, 'w'),
     {"d4c5", "d4b6", "d4a7", "d4e5", "d4f6", "d4g7", "d4e3", "d4f2", "d4g1", "d4c3", "d4b2", "d4a1"}},
    {"black men, promotion on row 1", PositionOf({{"c3", 'b'}, {"d2", 'b'}}, 'b'), {"c3b2", "d2e1+", "d2c1+"}},
    {"white man promotes on row 8", PositionOf({{"c7", 'w'}, {"h2", 'b'}}, 'w'), {"c7b8+", "c7d8+"}},
    {"black king",
     PositionOf({{"h2", 'B'}, {"a1", 'w'}}, 'b'),
     {"h2g3", "h2f4", "h2e5", "h2d6", "h2c7", "h2b8", "h2g1"}},
    {"blocked side has no move", PositionOf({{"b2", 'b'}, {"a1", 'w'}, {"c1", 'w'}}, 'b'), {}},
    {"men capture backwards", PositionOf({{"c5", 'w'}, {"d6", 'b'}, {"d4", 'b'}}, 'w'), {"c5:d6:e7", "c5:d4:e3"}},
    {"man: no capture when the cell behind is taken",
     PositionOf({{"c3", 'w'}, {"d4", 'b'}, {"e5", 'b'}}, 'w'),
     {"c3b4"}},
    {"king: no capture when the cell behind is taken",
     PositionOf({{"a1", 'W'}, {"c3", 'b'}, {"d4", 'b'}}, 'w'),
     {"a1b2"}},
    {"capture is compulsory for every piece", PositionOf({{"a1", 'W'}, {"b2", 'w'}, {"c3", 'b'}}, 'w'), {"b2:c3:d4"}},
    {"king must stop where the capture goes on",
     PositionOf({{"e3", 'w'}, {"a1", 'W'}, {"d4", 'b'}, {"f4", 'B'}}, 'w'),
     {"e3:f4:g5", "e3:d4:c5", "a1:d4:f4:g3", "a1:d4:f4:h2"}},
    {"king lands on every cell behind",
     PositionOf({{"a1", 'W'}, {"c3", 'b'}}, 'w'),
     {"a1:c3:d4", "a1:c3:e5", "a1:c3:f6", "a1:c3:g7", "a1:c3:h8"}},
    {"king turns after its jump",
     PositionOf({{"a1", 'W'}, {"c3", 'b'}, {"d6", 'b'}}, 'w'),
     {"a1:c3:d6:c7", "a1:c3:d6:b8"}},
    {"king goes straight on",
     PositionOf({{"a1", 'W'}, {"c3", 'b'}, {"e5", 'b'}}, 'w'),
     {"a1:c3:e5:f6", "a1:c3:e5:g7", "a1:c3:e5:h8"}},
    {"turns come before going straight on",
     PositionOf({{"a1", 'W'}, {"c3", 'b'}, {"e5", 'b'}, {"c5", 'b'}}, 'w'),
     {"a1:c3:c5:b6", "a1:c3:c5:a7", "a1:c3:e5:f6", "a1:c3:e5:g7", "a1:c3:e5:h8"}},
    {"man promotes at the end of a capture", PositionOf({{"d6", 'w'}, {"e7", 'b'}}, 'w'), {"d6:e7:f8+"}},
    {"promoted man flies on as a king", PositionOf({{"f6", 'w'}, {"e7", 'b'}, {"b6", 'b'}}, 'w'), {"f6:e7:b6:a5+"}},
    {"promoted man jumps on at once", PositionOf({{"d6", 'w'}, {"e7", 'b'}, {"g7", 'b'}}, 'w'), {"d6:e7:g7:h6+"}},
    {"black man promotes mid-capture; pieces in cell order",
     PositionOf({{"c3", 'b'}, {"b6", 'b'}, {"d2", 'w'}, {"g3", 'w'}, {"c5", 'w'}}, 'b'),
     {"b6:c5:d4", "c3:d2:g3:h4+"}},
    {"ring capture ends on its own cell, both ways",
     PositionOf({{"e3", 'w'}, {"d4", 'b'}, {"d6", 'b'}, {"f6", 'b'}, {"f4", 'b'}}, 'w'),
     {"e3:f4:f6:d6:d4:e3", "e3:d4:d6:f6:f4:e3"}},
    {"jumped pieces stay and block the line",
     PositionOf({{"b6", 'W'}, {"c5", 'b'}, {"d6", 'b'}, {"b2", 'b'}, {"d2", 'b'}}, 'w'),
     {"b6:c5:b2:a1", "b6:c5:d2:b2:a3"}},
};

void PrintTo(const GeneratorCase& c, std::ostream* out) { *out << c.position; }

class Generator : public ::testing::TestWithParam<GeneratorCase> {
protected:
    void SetUp() override { DrawPieceKeys(11); }
};

// Each captured entry must record the code that stood there, or taking the
// move back would put the wrong piece on the board.
void ExpectCapturedPiecesMatchBoard(const std::vector<Move>& moves) {
    for (const Move& m : moves)
        for (int i = 0; i < m.CaptureCount; ++i)
            EXPECT_EQ(m.CapturedPieces[i], Board[m.Captured[i]]) << MoveToLongText(m) << " entry " << i;
}

}  // namespace

TEST_P(Generator, ListsLegalMovesInGenerationOrder) {
    const GeneratorCase& c = GetParam();
    SetPosition(c.position);
    const Snapshot before = TakeSnapshot();
    constexpr int ply = 3;
    const std::vector<Move> moves = LegalMoves(ply);
    EXPECT_EQ(MarkedTexts(moves), c.moves);
    EXPECT_EQ(MoveListEnd[ply], ply * MaxMovesPerPly + static_cast<int>(c.moves.size()));
    EXPECT_EQ(TakeSnapshot(), before) << "the generator must leave the board as it found it";
    ExpectCapturedPiecesMatchBoard(moves);
    EXPECT_EQ(CountLegalMoves(), static_cast<int>(c.moves.size()));
    EXPECT_EQ(TakeSnapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, Generator, ::testing::ValuesIn(GeneratorCases),
                         [](const auto& info) { return CaseName(info.param.name); });

TEST(GeneratorDetails, CapturedKingIsRecordedAsKing) {
    SetPosition(PositionOf({{"e3", 'w'}, {"a1", 'W'}, {"d4", 'b'}, {"f4", 'B'}}, 'w'));
    const std::vector<Move> moves = LegalMoves(0);
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_EQ(moves[0].CaptureCount, 1);
    EXPECT_EQ(moves[0].CapturedPieces[0], BlackKing);
    EXPECT_EQ(moves[2].CapturedPieces[0], BlackMan);
    EXPECT_EQ(moves[2].CapturedPieces[1], BlackKing);
}

TEST(GeneratorDetails, RingCaptureEndsOnItsStartCell) {
    SetPosition(PositionOf({{"e3", 'w'}, {"d4", 'b'}, {"d6", 'b'}, {"f6", 'b'}, {"f4", 'b'}}, 'w'));
    for (const Move& m : LegalMoves(0)) {
        EXPECT_EQ(m.From, CellOf("e3"));
        EXPECT_EQ(m.To, m.From);
        EXPECT_EQ(m.CaptureCount, 4);
        EXPECT_EQ(m.Promotes, 0);
    }
}

// Captures alone, as the capture search asks for them: a quiet position
// yields an empty slice, and quiet generation afterwards starts the slice anew.
TEST(GeneratorDetails, CaptureAndQuietCallsEachFillTheWholeSlice) {
    SetPosition(PositionOf({{"e3", 'w'}, {"a1", 'W'}, {"d4", 'b'}, {"f4", 'B'}}, 'w'));
    GenerateQuiet(4);
    EXPECT_GT(MoveListEnd[4], 400);
    SetStartPosition();
    GenerateCaptures(4);
    EXPECT_EQ(MoveListEnd[4], 400);
    GenerateQuiet(4);
    EXPECT_EQ(MoveListEnd[4], 407);
}

// Generating one ply must not touch the records or the end of any other ply:
// the search keeps the lists of every ply on its path alive at once.
TEST(GeneratorDetails, TouchesOnlyItsOwnPly) {
    const std::string capturePosition =
        PositionOf({{"b6", 'W'}, {"c5", 'b'}, {"d6", 'b'}, {"b2", 'b'}, {"d2", 'b'}}, 'w');
    const std::vector<std::string> initialMoves = {"a3b4", "c3b4", "c3d4", "e3d4", "e3f4", "g3f4", "g3h4"};
    SetStartPosition();
    for (int ply = 0; ply < MoveListPlies; ++ply) GenerateQuiet(ply);
    for (int ply : {0, 1, 50, 97, 98}) {
        SetPosition(capturePosition);
        GenerateCaptures(ply);
        EXPECT_EQ(MoveListEnd[ply], ply * MaxMovesPerPly + 2);
        for (int other : {ply - 1, ply + 1}) {
            if (other < 0 || other >= MoveListPlies) continue;
            EXPECT_EQ(LongTexts(MovesOfPly(other)), initialMoves) << "ply " << ply << " touched ply " << other;
        }
        SetStartPosition();
        GenerateQuiet(ply);
    }
}

// The engine and the reference generator of reference_generator.h, written
// straight from the rules, must give random positions the same moves in the
// same order, leading to the same positions.
TEST(GeneratorReference, RandomPositionsGiveTheSameMovesInTheSameOrder) {
    std::mt19937 random(20240601);
    int withCaptures = 0, longCaptures = 0, promotions = 0;
    for (int round = 0; round < 6000; ++round) {
        const std::string position = RandomPosition(random);
        SetPosition(position);
        const std::vector<ReferenceGenerator::Move> reference = ReferenceGenerator(position).LegalMoves();
        std::vector<std::string> expected;
        for (const ReferenceGenerator::Move& m : reference) expected.push_back(m.text);
        ASSERT_LE(expected.size(), 100u) << position;

        const Snapshot before = TakeSnapshot();
        const int ply = 1 + round % 90;
        const std::vector<Move> moves = LegalMoves(ply);
        ASSERT_EQ(MarkedTexts(moves), expected) << position;
        ASSERT_EQ(TakeSnapshot(), before) << position;
        ExpectCapturedPiecesMatchBoard(moves);
        ASSERT_EQ(CountLegalMoves(), static_cast<int>(expected.size())) << position;
        ASSERT_EQ(TakeSnapshot(), before) << position;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            MakeMove(moves[i]);
            ASSERT_EQ(PositionToString(), reference[i].after) << position << " " << reference[i].text;
            UnmakeMove(moves[i]);
        }

        if (!moves.empty() && moves[0].CaptureCount > 0) ++withCaptures;
        for (const Move& m : moves) {
            longCaptures += m.CaptureCount >= 3;
            promotions += m.CaptureCount > 0 && m.Promotes;
        }
    }
    // The sample must actually exercise the capture rules, not just quiet moves.
    EXPECT_GT(withCaptures, 1000);
    EXPECT_GT(longCaptures, 50);
    EXPECT_GT(promotions, 20);
}

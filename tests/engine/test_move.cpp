#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "../test_board.h"
#include "board_helpers.h"
#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"

using namespace korvel;
using namespace korvel::test;

namespace {

class MakeUnmake : public ::testing::Test {
protected:
    void SetUp() override { DrawPieceKeys(3); }
};

// The generated move of the current position with the given long text.
Move FindMove(const std::string& longText) {
    for (const Move& m : LegalMoves(0))
        if (MoveToLongText(m) == longText) return m;
    ADD_FAILURE() << "no legal move " << longText << " in " << PositionToString();
    return Move{};
}

// Pieces of each colour actually standing on the board.
std::pair<int, int> CountPieces() {
    int white = 0, black = 0;
    for (int cell = 5; cell <= 39; ++cell) {
        white += (Board[cell] & WhiteBit) != 0;
        black += (Board[cell] & BlackBit) != 0;
    }
    return {white, black};
}

struct RoundTripCase {
    const char* name;
    std::string before;
    const char* move;
    std::string after;
};

const RoundTripCase RoundTripCases[] = {
    {"quiet man", PositionOf({{"c3", 'w'}, {"h8", 'b'}}, 'w'), "c3d4", PositionOf({{"d4", 'w'}, {"h8", 'b'}}, 'b')},
    {"quiet king", PositionOf({{"c1", 'W'}, {"h8", 'b'}}, 'w'), "c1h6", PositionOf({{"h6", 'W'}, {"h8", 'b'}}, 'b')},
    {"quiet promotion of a white man", PositionOf({{"c7", 'w'}, {"h2", 'b'}}, 'w'), "c7d8",
     PositionOf({{"d8", 'W'}, {"h2", 'b'}}, 'b')},
    {"quiet promotion of a black man", PositionOf({{"d2", 'b'}, {"a3", 'w'}}, 'b'), "d2c1",
     PositionOf({{"c1", 'B'}, {"a3", 'w'}}, 'w')},
    {"backward capture", PositionOf({{"c5", 'w'}, {"d6", 'b'}, {"d4", 'b'}}, 'w'), "c5:d4:e3",
     PositionOf({{"e3", 'w'}, {"d6", 'b'}}, 'b')},
    {"man takes a king", PositionOf({{"e3", 'w'}, {"a1", 'W'}, {"d4", 'b'}, {"f4", 'B'}}, 'w'), "e3:f4:g5",
     PositionOf({{"g5", 'w'}, {"a1", 'W'}, {"d4", 'b'}}, 'b')},
    {"king takes a man and a king", PositionOf({{"e3", 'w'}, {"a1", 'W'}, {"d4", 'b'}, {"f4", 'B'}}, 'w'),
     "a1:d4:f4:h2", PositionOf({{"e3", 'w'}, {"h2", 'W'}}, 'b')},
    {"capture promoting and going on", PositionOf({{"f6", 'w'}, {"e7", 'b'}, {"b6", 'b'}}, 'w'), "f6:e7:b6:a5",
     PositionOf({{"a5", 'W'}}, 'b')},
    {"black capture promoting and going on",
     PositionOf({{"c3", 'b'}, {"b6", 'b'}, {"d2", 'w'}, {"g3", 'w'}, {"c5", 'w'}}, 'b'), "c3:d2:g3:h4",
     PositionOf({{"h4", 'B'}, {"b6", 'b'}, {"c5", 'w'}}, 'w')},
    {"man ends on its own start cell",
     PositionOf({{"e3", 'w'}, {"d4", 'b'}, {"d6", 'b'}, {"f6", 'b'}, {"f4", 'b'}}, 'w'), "e3:f4:f6:d6:d4:e3",
     PositionOf({{"e3", 'w'}}, 'b')},
    {"king ends on its own start cell",
     PositionOf({{"e3", 'W'}, {"d4", 'b'}, {"d6", 'b'}, {"f6", 'b'}, {"f4", 'b'}}, 'w'), "e3:f4:f6:d6:d4:e3",
     PositionOf({{"e3", 'W'}}, 'b')},
    {"black king takes white pieces", PositionOf({{"h8", 'B'}, {"f6", 'w'}, {"c3", 'w'}, {"a1", 'w'}}, 'b'),
     "h8:f6:c3:b2", PositionOf({{"b2", 'B'}, {"a1", 'w'}}, 'w')},
};

void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.before << " " << c.move; }

class RoundTrip : public MakeUnmake, public ::testing::WithParamInterface<RoundTripCase> {};

}  // namespace

TEST_P(RoundTrip, MakeThenUnmakeRestoresThePositionExactly) {
    const RoundTripCase& c = GetParam();
    SetPosition(c.before);
    const Move m = FindMove(c.move);
    const Snapshot before = TakeSnapshot();
    const std::uint64_t keyBefore = HashKey;
    const BoardMasks masksAfter = MasksAfterMove(ReadMasks(GameBoard), GameBoard.SideToMove, m);

    MakeMove(m);
    EXPECT_EQ(PositionToString(), c.after);
    EXPECT_EQ(HashKey, ComputeHashKey()) << "incremental key drifted";
    EXPECT_TRUE(masksAfter == ReadMasks(GameBoard)) << "masks worked out from the move differ from the board's";
    EXPECT_EQ(std::make_pair(int(WhiteCount), int(BlackCount)), CountPieces());

    UnmakeMove(m);
    EXPECT_EQ(TakeSnapshot(), before);
    // Taking back leaves the key alone; the searches put it back themselves.
    EXPECT_NE(HashKey, keyBefore);
    HashKey = keyBefore;
    EXPECT_EQ(HashKey, ComputeHashKey());
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundTrip, ::testing::ValuesIn(RoundTripCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// A man that promotes during a capture and flies back to its start cell:
// taking back must leave a man there, not the king the cell now holds.
TEST_F(MakeUnmake, PromotedCaptureBackOnItsStartCellUnmakesToAMan) {
    SetPosition(PositionOf({{"c3", 'w'}, {"d4", 'b'}, {"h8", 'b'}}, 'w'));
    Move m{};
    m.From = m.To = static_cast<std::uint8_t>(CellOf("c3"));
    m.Promotes = 1;
    m.Captured[0] = static_cast<std::uint8_t>(CellOf("d4"));
    m.CapturedPieces[0] = BlackMan;
    m.CaptureCount = 1;
    const Snapshot before = TakeSnapshot();

    MakeMove(m);
    EXPECT_EQ(Board[m.From], WhiteKing);
    EXPECT_EQ(Board[CellOf("d4")], Empty);
    EXPECT_EQ(HashKey, ComputeHashKey());
    UnmakeMove(m);
    EXPECT_EQ(TakeSnapshot(), before);
}

// Builds with debug checks stop at the first move made or taken back on
// piece counts that no longer match the board.
TEST_F(MakeUnmake, DebugBuildsStopOnStaleCounts) {
#ifdef NDEBUG
    GTEST_SKIP() << "debug checks are compiled out";
#else
    SetStartPosition();
    const Move m = FindMove("c3d4");
    --WhiteCount;
    EXPECT_DEATH(MakeMove(m), "CountPiecesOnBoard");
    ++WhiteCount;
    MakeMove(m);
    ++BlackCount;
    EXPECT_DEATH(UnmakeMove(m), "CountPiecesOnBoard");
#endif
}

TEST_F(MakeUnmake, SideToMoveAloneChangesTheKeyBySideKey) {
    SetStartPosition();
    const std::uint64_t white = HashKey;
    SetPosition("bbbbbbbbbbbb........wwwwwwwwwwwwb");
    EXPECT_EQ(white ^ HashKey, SideKey);
}

TEST(PieceKeys, FixedSeedRepeatsAndClockSeedDiffers) {
    auto copyKeys = [] {
        std::vector<std::uint64_t> keys(&PieceKeys[0][0], &PieceKeys[0][0] + 8 * 64);
        keys.push_back(SideKey);
        return keys;
    };
    DrawPieceKeys(42);
    const auto first = copyKeys();
    DrawPieceKeys(42);
    EXPECT_EQ(copyKeys(), first);

    // Every key that can be read is distinct and non-zero, or two positions
    // would share a key by construction.
    std::vector<std::uint64_t> used;
    for (std::uint8_t piece : KeyedPieces)
        for (int cell = 5; cell <= 39; ++cell)
            if (IsPlayableCell(cell)) used.push_back(PieceKey(piece, cell));
    used.push_back(SideKey);
    std::sort(used.begin(), used.end());
    EXPECT_EQ(std::adjacent_find(used.begin(), used.end()), used.end());
    EXPECT_NE(used.front(), 0u);

    // Each run draws new keys from the clock.
    InitPieceKeys();
    const auto run1 = copyKeys();
    InitPieceKeys();
    EXPECT_NE(copyKeys(), run1);
}

// Random games from the initial position: after every MakeMove the key and
// the masks worked out from the move must match a fresh reading, the counts
// must match the board, and taking the move back must restore every byte. At
// the end each game is taken back move
// by move to the initial position.
TEST_F(MakeUnmake, RandomGamesKeepKeysAndRestoreEveryByte) {
    std::mt19937 random(77);
    int plies = 0, games = 0, kingCaptures = 0, promotions = 0, multiCaptures = 0;
    while (plies < 4000) {
        SetStartPosition();
        ++games;
        const Snapshot start = TakeSnapshot();
        std::vector<Move> played;
        std::vector<Snapshot> snapshots;
        for (int ply = 0; ply < 250; ++ply) {
            const std::vector<Move> moves = LegalMoves(0);
            ASSERT_EQ(CountLegalMoves(), static_cast<int>(moves.size())) << PositionToString();
            if (moves.empty()) break;
            const Move m = moves[random() % moves.size()];
            const Snapshot before = TakeSnapshot();
            const std::uint64_t key = HashKey;
            const bool kingMoves = (Board[m.From] & KingBit) != 0;
            const BoardMasks masksAfter = MasksAfterMove(ReadMasks(GameBoard), GameBoard.SideToMove, m);

            MakeMove(m);
            ASSERT_EQ(HashKey, ComputeHashKey()) << "after " << MoveToLongText(m);
            ASSERT_TRUE(masksAfter == ReadMasks(GameBoard)) << "masks after " << MoveToLongText(m);
            ASSERT_EQ(std::make_pair(int(WhiteCount), int(BlackCount)), CountPieces());
            UnmakeMove(m);
            ASSERT_EQ(TakeSnapshot(), before) << "after taking back " << MoveToLongText(m);
            HashKey = key;

            MakeMove(m);
            played.push_back(m);
            snapshots.push_back(before);
            ++plies;
            kingCaptures += kingMoves && m.CaptureCount > 0;
            promotions += m.Promotes;
            multiCaptures += m.CaptureCount >= 2;
        }
        for (std::size_t i = played.size(); i-- > 0;) {
            UnmakeMove(played[i]);
            ASSERT_EQ(TakeSnapshot(), snapshots[i]) << "taking back ply " << i;
        }
        ASSERT_EQ(TakeSnapshot(), start);
    }
    // The games must reach the interesting moves, not just opening pushes.
    EXPECT_GT(games, 5);
    EXPECT_GT(kingCaptures, 20);
    EXPECT_GT(promotions, 20);
    EXPECT_GT(multiCaptures, 20);
}

// Two routes are one move for a person when they leave the same position; a
// route taking other pieces, crowning otherwise or ending elsewhere is
// another move even where its squares look alike.
TEST(SameOutcome, RoutesAreOneMoveExactlyWhenTheyTakeTheSamePiecesToTheSameSquare) {
    Move crowned = MoveOf("c5", "e5", {"d6", "e7"});
    crowned.Promotes = 1;
    struct Case {
        const char* what;
        Move a, b;
        bool same;
    };
    const Case cases[] = {
        {"the same route", MoveOf("a1", "c3", {"b2", "b4", "c7"}), MoveOf("a1", "c3", {"b2", "b4", "c7"}), true},
        {"round the same pieces the other way", MoveOf("a1", "c3", {"b2", "b4", "c7", "e7", "e5"}),
         MoveOf("a1", "c3", {"b2", "e5", "e7", "c7", "b4"}), true},
        {"other pieces between the same squares", MoveOf("a1", "c3", {"b2", "b4"}), MoveOf("a1", "c3", {"b2", "d4"}),
         false},
        {"one piece more", MoveOf("a1", "c3", {"b2", "b4"}), MoveOf("a1", "c3", {"b2", "b4", "c7"}), false},
        {"the same pieces, another end", MoveOf("a1", "c3", {"b2", "b4"}), MoveOf("a1", "d2", {"b2", "b4"}), false},
        {"the same pieces, another start", MoveOf("a1", "c3", {"b2", "b4"}), MoveOf("e1", "c3", {"b2", "b4"}), false},
        {"crowned on the way or not", crowned, MoveOf("c5", "e5", {"e7", "d6"}), false},
        {"a quiet move and a capture", MoveOf("a1", "c3"), MoveOf("a1", "c3", {"b2"}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SameOutcome(c.a, c.b), c.same);
        EXPECT_EQ(SameOutcome(c.b, c.a), c.same);
    }
}

// The king on a1 goes round b2, b4, c7, e7 and e5 either way and may land
// on c3 from both: five routes, four moves.
TEST(SameOutcome, KeepingTheFirstOfEachOutcomeLeavesOneRouteOfEachMoveInOrder) {
    SetPosition("....bww.......Wbw..w....w.b.B...b");
    std::vector<Move> moves = LegalMoves(0);
    ASSERT_EQ(LongTexts(moves),
              (std::vector<std::string>{"a1:b2:b4:c7:e7:e5:d4", "a1:b2:b4:c7:e7:e5:c3", "a1:b2:e5:e7:c7:b4:c3",
                                        "a1:b2:e5:e7:c7:b4:d2", "a1:b2:e5:e7:c7:b4:e1"}))
        << "the generator lists every route";
    moves.resize(static_cast<std::size_t>(KeepFirstOfEachOutcome(moves.data(), static_cast<int>(moves.size()))));
    EXPECT_EQ(LongTexts(moves), (std::vector<std::string>{"a1:b2:b4:c7:e7:e5:d4", "a1:b2:b4:c7:e7:e5:c3",
                                                          "a1:b2:e5:e7:c7:b4:d2", "a1:b2:e5:e7:c7:b4:e1"}));
}

// Checked against the boards themselves: in random positions with kings
// among many pieces, where routes round the same pieces are common, two
// legal moves have the same outcome exactly when they leave the same
// position.
TEST(SameOutcome, AgreesWithThePositionsTheMovesLeave) {
    std::mt19937 random(11);
    int pairsWithOneOutcome = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        std::string text(32, '.');
        // Men keep off both end rows, where they could not stand or would
        // already be crowned.
        auto place = [&](char piece, bool anywhere) {
            const int k = static_cast<int>(random() % (anywhere ? 32 : 24)) + (anywhere ? 0 : 4);
            if (text[static_cast<std::size_t>(k)] == '.') text[static_cast<std::size_t>(k)] = piece;
        };
        place('W', true);
        for (int n = random() % 3; n > 0; --n) place('w', false);
        for (int n = 3 + random() % 7; n > 0; --n) {
            const bool king = random() % 4 == 0;
            place(king ? 'B' : 'b', king);
        }
        SetPosition(text + (trial % 2 == 0 ? 'w' : 'b'));
        GenerateLegal(0);
        const int count = MoveListEnd[0];
        std::string after[MaxMovesPerPly + 1];
        for (int i = 1; i <= count; ++i) {
            const std::uint64_t key = HashKey;
            MakeMove(MoveList[i]);
            after[i] = PositionToString();
            UnmakeMove(MoveList[i]);
            HashKey = key;
        }
        for (int i = 1; i <= count; ++i)
            for (int k = i + 1; k <= count; ++k) {
                ASSERT_EQ(SameOutcome(MoveList[i], MoveList[k]), after[i] == after[k])
                    << PositionToString() << " " << MoveToLongText(MoveList[i]) << " " << MoveToLongText(MoveList[k]);
                pairsWithOneOutcome += after[i] == after[k];
            }
    }
    EXPECT_GT(pairsWithOneOutcome, 0) << "no position with two routes to one outcome came up";
}

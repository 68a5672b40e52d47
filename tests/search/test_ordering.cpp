// Killers, history and the stable sort that orders every move list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notation/io.h"
#include "search_fixture.h"

using namespace korvel;

namespace {

Move Quiet(int from, int to) {
    Move m{};
    m.From = static_cast<std::uint8_t>(from);
    m.To = static_cast<std::uint8_t>(to);
    return m;
}

class OrderingTest : public korvel::testing::SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        SetStartPosition();
    }
    std::vector<std::string> PlyMoves(int ply) const {
        std::vector<std::string> texts;
        for (int i = ply * 100 + 1; i <= MoveListEnd[ply]; ++i) texts.push_back(MoveToLongText(MoveList[i]));
        return texts;
    }
};

TEST_F(OrderingTest, HistoryIndexOfAWhiteMan) { EXPECT_EQ(HistoryIndex(Quiet(28, 24)), 4128); }

TEST_F(OrderingTest, FreshHistoryKeepsGenerationOrderAndHashMoveGoesFirst) {
    GenerateMoves(0);
    EXPECT_EQ(PlyMoves(0), (std::vector<std::string>{"a3b4", "c3b4", "c3d4", "e3d4", "e3f4", "g3f4", "g3h4"}));
    HashFrom = 29;  // e3-f4
    HashTo = 25;
    GenerateMoves(0);
    EXPECT_EQ(PlyMoves(0), (std::vector<std::string>{"e3f4", "a3b4", "c3b4", "c3d4", "e3d4", "g3f4", "g3h4"}));
}

TEST_F(OrderingTest, HashMoveOutranksKillersWhichOutrankHistory) {
    Killers[1][0] = {28, 24};                      // c3-d4
    Killers[1][1] = {30, 26};                      // g3-h4
    History[HistoryIndex(Quiet(27, 23))] = 16000;  // a3-b4
    HashFrom = 28;
    HashTo = 24;
    GenerateMoves(1);
    EXPECT_EQ(MoveScore[101], 16389);
    EXPECT_EQ(PlyMoves(1), (std::vector<std::string>{"c3d4", "g3h4", "a3b4", "c3b4", "e3d4", "e3f4", "g3f4"}));
    HashFrom = 0;
    GenerateMoves(1);
    EXPECT_EQ(PlyMoves(1)[0], "c3d4");
    EXPECT_EQ(MoveScore[101], 16386);
    EXPECT_EQ(MoveScore[102], 16385);
}

TEST_F(OrderingTest, KillerRules) {
    struct Case {
        int from, to;
        KillerPair killer1, killer2;
    };
    // Killers start as c3-d4 (1) and e3-f4 (2).
    const Case cases[] = {
        {28, 23, {28, 24}, {29, 25}},  // c3-b4: same from-cell as killer 1
        {29, 24, {28, 24}, {29, 25}},  // e3-d4: same to-cell
        {28, 24, {28, 24}, {29, 25}},  // killer 1 itself
        {27, 23, {27, 23}, {28, 24}},  // a3-b4: new killer 1
        {29, 25, {29, 25}, {28, 24}},  // e3-f4: promoted from killer 2
    };
    for (const Case& c : cases) {
        ClearHistory();
        Killers[4][0] = {28, 24};
        Killers[4][1] = {29, 25};
        UpdateHistory(Quiet(c.from, c.to), 3, 4);
        EXPECT_EQ(Killers[4][0].From, c.killer1.From) << c.from << "-" << c.to;
        EXPECT_EQ(Killers[4][0].To, c.killer1.To) << c.from << "-" << c.to;
        EXPECT_EQ(Killers[4][1].From, c.killer2.From) << c.from << "-" << c.to;
        EXPECT_EQ(Killers[4][1].To, c.killer2.To) << c.from << "-" << c.to;
        EXPECT_EQ(History[HistoryIndex(Quiet(c.from, c.to))], 9);
    }
}

TEST_F(OrderingTest, CapturesTeachNothing) {
    Move capture = Quiet(28, 20);
    capture.CaptureCount = 1;
    UpdateHistory(capture, 7, 2);
    EXPECT_EQ(Killers[2][0].From, 0);
    for (std::int32_t counter : History) ASSERT_EQ(counter, 0);
}

TEST_F(OrderingTest, HistoryAgesWhenACounterReachesTheLimit) {
    const Move m = Quiet(28, 24);
    History[HistoryIndex(m)] = 16000;
    History[0] = 7;
    History[1] = 1;
    UpdateHistory(m, 20, 1);
    EXPECT_EQ(History[HistoryIndex(m)], 8200);
    EXPECT_EQ(History[0], 4);
    EXPECT_EQ(History[1], 1);
    EXPECT_EQ(History[2], 0);

    History[HistoryIndex(m)] = 16383;
    UpdateHistory(m, 99, 1);
    EXPECT_EQ(History[HistoryIndex(m)], 13092);
}

TEST_F(OrderingTest, SortIsStableAndBestFirst) {
    const int keys[] = {3, 7, 7, 1};
    for (int i = 0; i < 4; ++i) {
        MoveList[201 + i] = Quiet(5 + i, 9 + i);
        MoveScore[201 + i] = keys[i];
    }
    SortMoves(201, 204);
    const int expectedFrom[] = {6, 7, 5, 8};  // B, C, A, D
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(MoveList[201 + i].From, expectedFrom[i]);
        EXPECT_EQ(MoveScore[201 + i], keys[expectedFrom[i] - 5]);
    }
    EXPECT_EQ(MoveScore[205], -32768);

    MoveScore[302] = 55;
    MoveList[301] = Quiet(9, 14);
    MoveScore[301] = 4;
    SortMoves(301, 301);
    EXPECT_EQ(MoveScore[302], -32768);
    EXPECT_EQ(MoveScore[301], 4);
    EXPECT_EQ(MoveList[301].From, 9);
}

// Captures of 2, 1 and 2 pieces in generation order A, B, C sort to A, C, B.
TEST_F(OrderingTest, CapturesTakingMorePiecesComeFirst) {
    const int counts[] = {2, 1, 2};
    for (int i = 0; i < 3; ++i) {
        MoveList[301 + i] = Quiet(5 + i, 9 + i);
        MoveList[301 + i].CaptureCount = static_cast<std::uint8_t>(counts[i]);
    }
    MoveListEnd[3] = 303;
    ScoreCaptures(3);
    const int expectedFrom[] = {5, 7, 6};
    const int expectedKey[] = {200, 200, 100};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(MoveList[301 + i].From, expectedFrom[i]);
        EXPECT_EQ(MoveScore[301 + i], expectedKey[i]);
    }
}

}  // namespace

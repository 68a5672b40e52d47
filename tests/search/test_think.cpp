// Iterative deepening: time budget, stopping, what Think returns, and the
// texts of a report row.
#include <vector>

#include "engine/move.h"
#include "search/sort.h"
#include "search_fixture.h"
#include "text/io.h"

using namespace korvel;
using korvel::testing::Position;
using korvel::testing::SearchTest;

namespace {

std::int64_t FakeNow = 0;
std::int64_t FakeClock() { return FakeNow; }
constexpr std::int64_t Millisecond = 1'000'000;

class RecordingHost : public EngineHost {
public:
    void ReportRowAdded(const ReportRow& row) override { rows.push_back(row); }
    void ProcessMessages() override {
        ++pumps;
        if (stopAfterRows != 0 && static_cast<int>(rows.size()) >= stopAfterRows) StopSearch = true;
    }
    std::vector<ReportRow> rows;
    int pumps = 0;
    int stopAfterRows = 0;
};

bool IsLegalRootMove(const tmove& m) {
    GenerateMoves(50);
    for (int i = 5001; i <= MoveListEnd[50]; ++i)
        if (MoveToLongText(MoveList[i]) == MoveToLongText(m)) return true;
    return false;
}

TEST_F(SearchTest, TimeBudgetFromTheClock) {
    struct Case {
        std::int32_t clock, budget;
    };
    const Case cases[] = {{600000, 29800}, {300000, 14800}, {60000, 2800}, {4000, 0},
                          {0, -200},       {-30000, 1300},  {3960, -2},    {4059, 2}};
    ControlMode = 1;
    for (const Case& c : cases) {
        EXPECT_EQ(ComputeTimeBudget(c.clock), c.budget) << c.clock;
        EXPECT_EQ(c.budget / 3, ComputeTimeBudget(c.clock) / 3);
    }
    EXPECT_EQ(ComputeTimeBudget(INT32_MIN), 107374182 - 200);
    ControlMode = 2;
    EXPECT_EQ(ComputeTimeBudget(5000), 30720000);
}

TEST_F(SearchTest, OneLegalMoveIsReturnedAtOnce) {
    RecordingHost host;
    InstallEngineHost(&host);
    for (bool analysis : {false, true}) {
        SetPosition(Position({"wa1", "bh8"}, 'w'));
        AnalysisMode = analysis;
        MaxDepth = 10;
        tmove best{};
        ASSERT_TRUE(Think(best));
        EXPECT_EQ(MoveToLongText(best), "a1b2");
        EXPECT_EQ(NodeCount, 0);
        EXPECT_TRUE(host.rows.empty());
        EXPECT_FALSE(Thinking);
    }
}

TEST_F(SearchTest, NoLegalMoveIsReportedNotReturned) {
    SetPosition(Position({"bb2", "wa1", "wc1"}, 'b'));
    tmove best{};
    best.From = 77;
    EXPECT_FALSE(Think(best));
    EXPECT_EQ(best.From, 77);
    EXPECT_FALSE(Thinking);
}

TEST_F(SearchTest, ThinkLeavesThePositionAsItFoundIt) {
    SetPosition("bbb.b...bbbbb.......ww.ww.w.wwwww");
    const std::string before = PositionToString();
    const std::uint64_t key = HashKey;
    const std::uint8_t white = WhiteCount, black = BlackCount;
    MaxDepth = 8;
    tmove best;
    ASSERT_TRUE(Think(best));
    EXPECT_EQ(PositionToString(), before);
    EXPECT_EQ(HashKey, key);
    EXPECT_EQ(WhiteCount, white);
    EXPECT_EQ(BlackCount, black);
    EXPECT_TRUE(IsLegalRootMove(best));
}

TEST_F(SearchTest, DepthLimitRunsExactlyThatManyIterations) {
    RecordingHost host;
    InstallEngineHost(&host);
    SetStartPosition();
    MaxDepth = 1;
    tmove best;
    ASSERT_TRUE(Think(best));
    ASSERT_FALSE(host.rows.empty());
    for (const ReportRow& row : host.rows) EXPECT_EQ(row[0], "1");
    // The move returned is the last (best) line's root move.
    EXPECT_EQ(host.rows.back()[5].substr(1, MoveToLongText(best).size()), MoveToLongText(best));
    // A row is followed by a pump, so a window can paint it and hear Stop.
    EXPECT_GE(host.pumps, static_cast<int>(host.rows.size()));
}

TEST_F(SearchTest, StopFromTheMessagePumpEndsTheSearch) {
    RecordingHost host;
    host.stopAfterRows = 3;
    InstallEngineHost(&host);
    SetStartPosition();
    MaxDepth = 40;
    AnalysisMode = true;
    tmove best;
    ASSERT_TRUE(Think(best));
    EXPECT_TRUE(StopSearch);
    EXPECT_EQ(host.rows.size(), 3u);
    EXPECT_TRUE(IsLegalRootMove(best));
    EXPECT_EQ(PositionToString(), InitialPosition);
}

// With a clock that jumps 500 ms at every reading, the end-of-iteration
// test (time past a third of the budget) ends the search within the first
// iterations under time control, and never in analysis.
TEST_F(SearchTest, TimeControlStopsBetweenIterationsButNotInAnalysis) {
    struct JumpingClock {
        static std::int64_t Now() { return FakeNow += 500 * Millisecond; }
    };
    SetMonotonicClock(JumpingClock::Now);
    RecordingHost host;
    InstallEngineHost(&host);
    SetStartPosition();
    ControlMode = 1;
    MaxDepth = 30;
    ThinkClock = 60000;  // budget 2800 ms, no new iteration after 933 ms
    tmove best;
    ASSERT_TRUE(Think(best));
    int deepest = 0;
    for (const ReportRow& row : host.rows) deepest = std::max(deepest, std::stoi(row[0]));
    EXPECT_LT(deepest, 5);
    EXPECT_TRUE(IsLegalRootMove(best));

    host.rows.clear();
    AnalysisMode = true;
    MaxDepth = 7;
    ASSERT_TRUE(Think(best));
    EXPECT_FALSE(StopSearch);
    EXPECT_EQ(host.rows.back()[0], "7");
}

// The clock is read every 200,000 nodes. Here time stands still until then
// and is long over at that check: the search stops right there, without
// letting messages through; in analysis the same check only pumps them.
TEST_F(SearchTest, ClockCheckEvery200000Nodes) {
    struct LateClock {
        static std::int64_t Now() { return NodeCount >= ClockCheckInterval ? 3'600'000 * Millisecond : 0; }
    };
    SetMonotonicClock(LateClock::Now);
    RecordingHost host;
    InstallEngineHost(&host);
    SetStartPosition();
    ControlMode = 1;
    ThinkClock = 600000;
    MaxDepth = 40;
    tmove best;
    ASSERT_TRUE(Think(best));
    EXPECT_EQ(NodeCount, ClockCheckInterval);
    EXPECT_TRUE(StopSearch);
    EXPECT_EQ(host.pumps, static_cast<int>(host.rows.size()));
    EXPECT_TRUE(IsLegalRootMove(best));
    EXPECT_EQ(PositionToString(), InitialPosition);

    host.rows.clear();
    host.pumps = 0;
    AnalysisMode = true;
    MaxDepth = 12;
    ASSERT_TRUE(Think(best));
    EXPECT_FALSE(StopSearch);
    EXPECT_GT(NodeCount, ClockCheckInterval);
    EXPECT_GT(host.pumps, static_cast<int>(host.rows.size()));
}

TEST_F(SearchTest, ReportRowTexts) {
    SetMonotonicClock(FakeClock);
    FakeNow = 0;
    StartThinkTimer();

    tline line;
    line.Count() = 0;
    NodeCount = 17;
    ReportRow row = MakeReportRow(1, -35, line);
    EXPECT_EQ(row, (ReportRow{"1", "0", "17", "0", "-35", ""}));

    // c3-d4, f6-e5, d4 takes e5 landing on f6: root move at the top.
    SetStartPosition();
    tmove c3d4{}, f6e5{}, capture{};
    c3d4.From = 28, c3d4.To = 24;
    f6e5.From = 16, f6e5.To = 20;
    capture.From = 24, capture.To = 16, capture.CaptureCount = 1, capture.Captured[0] = 20;
    line.Move[1] = capture;
    line.Move[2] = f6e5;
    line.Move[3] = c3d4;
    line.Count() = 3;
    FakeNow = 100 * Millisecond;
    NodeCount = 123456;
    row = MakeReportRow(7, 9997, line);
    EXPECT_EQ(row, (ReportRow{"7", "0.1", "123456", "1234000", "9997", " c3d4 f6e5 d4:e5:f6"}));
    EXPECT_EQ(ThinkTime, 100);

    line.Count() = 1;
    FakeNow = 1000 * Millisecond + 999'999;  // 1000.9 ms count as 1000
    NodeCount = 999;
    row = MakeReportRow(2, 0, line);
    EXPECT_EQ(row, (ReportRow{"2", "1", "999", "0", "0", " d4:e5:f6"}));

    FakeNow = 1500 * Millisecond;
    EXPECT_EQ(MakeReportRow(2, 0, line)[1], "1.5");
    FakeNow = 12 * Millisecond;
    EXPECT_EQ(MakeReportRow(2, 0, line)[1], "0.012");
}

}  // namespace

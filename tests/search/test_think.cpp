// Iterative deepening: time budget, stopping, what Think returns, and the
// figures of each new best line handed to the host.
#include <vector>

#include "engine/move.h"
#include "notation/io.h"
#include "search/sort.h"
#include "search_fixture.h"

using namespace korvel;
using korvel::testing::PositionText;
using korvel::testing::SearchTest;

namespace {

std::int64_t FakeNow = 0;
std::int64_t FakeClock() { return FakeNow; }
constexpr std::int64_t Millisecond = 1'000'000;

class RecordingHost : public EngineHost {
public:
    void BestLineFound(const SearchReport& report) override { reports.push_back(report); }
    void ProcessMessages() override {
        ++pumps;
        if (stopAfterReports != 0 && static_cast<int>(reports.size()) >= stopAfterReports) SearchTest::Current->Stop();
    }
    std::vector<SearchReport> reports;
    int pumps = 0;
    int stopAfterReports = 0;
};

bool IsLegalRootMove(const Move& m) {
    Worker& w = *SearchTest::Current;
    GenerateMoves(w.Pos, w, 50);
    for (int i = 5001; i <= w.MoveListEnd[50]; ++i)
        if (MoveToLongText(w.MoveList[i]) == MoveToLongText(m)) return true;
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

// The selective search's budget: a share of the clock while it has time,
// and a short think, never less, on a clock nearly spent or past zero
// however far; the classic search keeps its own rule.
TEST(TimeBudget, TheSelectiveSearchMovesQuicklyOnAClockAtOrPastZero) {
    struct Case {
        std::int32_t clock, budget;
    };
    const Case cases[] = {{600000, 29800},
                          {60000, 2800},
                          {20 * (OverdrawnClockBudgetMs + 200) + 20, OverdrawnClockBudgetMs + 1},
                          {4000, OverdrawnClockBudgetMs},
                          {1, OverdrawnClockBudgetMs},
                          {0, OverdrawnClockBudgetMs},
                          {-30000, OverdrawnClockBudgetMs},
                          {INT32_MIN, OverdrawnClockBudgetMs}};
    for (const Case& c : cases) EXPECT_EQ(ComputeTimeBudget(SearchKind::Selective, 1, c.clock), c.budget) << c.clock;
    EXPECT_EQ(ComputeTimeBudget(SearchKind::Selective, 2, -30000), DepthControlBudget);
    for (const std::int32_t clock : {600000, 0, -30000, INT32_MIN})
        EXPECT_EQ(ComputeTimeBudget(SearchKind::Classic, 1, clock), ComputeTimeBudget(1, clock)) << clock;
}

TEST_F(SearchTest, OneLegalMoveIsReturnedAtOnce) {
    RecordingHost host;
    InstallEngineHost(&host);
    for (bool analysis : {false, true}) {
        SetPosition(PositionText({"wa1", "bh8"}, 'w'));
        AnalysisMode = analysis;
        MaxDepth = 10;
        Move best{};
        ASSERT_TRUE(Think(best));
        EXPECT_EQ(MoveToLongText(best), "a1b2");
        EXPECT_EQ(NodeCount, 0);
        EXPECT_TRUE(host.reports.empty());
        EXPECT_FALSE(W.Thinking());
    }
}

TEST_F(SearchTest, NoLegalMoveIsReportedNotReturned) {
    SetPosition(PositionText({"bb2", "wa1", "wc1"}, 'b'));
    Move best{};
    best.From = 77;
    EXPECT_FALSE(Think(best));
    EXPECT_EQ(best.From, 77);
    EXPECT_FALSE(W.Thinking());
}

TEST_F(SearchTest, ThinkLeavesThePositionAsItFoundIt) {
    SetPosition("bbb.b...bbbbb.......ww.ww.w.wwwww");
    const std::string before = PositionToString();
    const std::uint64_t key = HashKey;
    const std::uint8_t white = WhiteCount, black = BlackCount;
    MaxDepth = 8;
    Move best;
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
    Move best;
    ASSERT_TRUE(Think(best));
    ASSERT_FALSE(host.reports.empty());
    for (const SearchReport& report : host.reports) EXPECT_EQ(report.Depth, 1);
    // The move returned is the last (best) line's root move.
    ASSERT_GE(host.reports.back().LineLength, 1);
    EXPECT_EQ(MoveToLongText(host.reports.back().Line[0]), MoveToLongText(best));
    // A report is followed by a pump, so a window can paint it and hear Stop.
    EXPECT_GE(host.pumps, static_cast<int>(host.reports.size()));
}

TEST_F(SearchTest, StopFromTheMessagePumpEndsTheSearch) {
    RecordingHost host;
    host.stopAfterReports = 3;
    InstallEngineHost(&host);
    SetStartPosition();
    MaxDepth = 40;
    AnalysisMode = true;
    Move best;
    ASSERT_TRUE(Think(best));
    EXPECT_TRUE(StopSearch);
    EXPECT_EQ(host.reports.size(), 3u);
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
    Move best;
    ASSERT_TRUE(Think(best));
    int deepest = 0;
    for (const SearchReport& report : host.reports) deepest = std::max(deepest, report.Depth);
    EXPECT_LT(deepest, 5);
    EXPECT_TRUE(IsLegalRootMove(best));

    host.reports.clear();
    AnalysisMode = true;
    MaxDepth = 7;
    ASSERT_TRUE(Think(best));
    EXPECT_FALSE(StopSearch);
    EXPECT_EQ(host.reports.back().Depth, 7);
}

// A fixed time a move (a match's or a protocol's move time) is used whole:
// under the same jumping clock both searches go on past the third of the
// budget, until the clock check ends them.
TEST_F(SearchTest, AMoveTimeIsUsedWhole) {
    struct JumpingClock {
        static std::int64_t Now() { return FakeNow += 500 * Millisecond; }
    };
    SetMonotonicClock(JumpingClock::Now);
    RecordingHost host;
    InstallEngineHost(&host);
    for (const SearchKind kind : {SearchKind::Classic, SearchKind::Selective}) {
        for (const bool whole : {false, true}) {
            SetStartPosition();
            host.reports.clear();
            SearchOptions options;
            options.Kind = kind;
            options.MaxDepth = 30;
            options.TimeBudgetMs = 2800;
            options.WholeBudget = whole;
            Move best;
            ASSERT_TRUE(W.Think(best, options));
            int deepest = 0;
            for (const SearchReport& report : host.reports) deepest = std::max(deepest, report.Depth);
            if (whole)
                EXPECT_GE(deepest, 5) << (kind == SearchKind::Classic ? "classic" : "strong");
            else
                EXPECT_LT(deepest, 5) << (kind == SearchKind::Classic ? "classic" : "strong");
            EXPECT_TRUE(IsLegalRootMove(best));
        }
    }
}

// The clock is read every 200,000 nodes. Here time stands still until then
// and is long over at that check: the search stops right there, without
// letting messages through; in analysis the same check only pumps them.
TEST_F(SearchTest, ClockCheckEvery200000Nodes) {
    struct LateClock {
        static std::int64_t Now() {
            return SearchTest::Current->NodeCount >= ClockCheckInterval ? 3'600'000 * Millisecond : 0;
        }
    };
    SetMonotonicClock(LateClock::Now);
    RecordingHost host;
    InstallEngineHost(&host);
    SetStartPosition();
    ControlMode = 1;
    ThinkClock = 600000;
    MaxDepth = 40;
    Move best;
    ASSERT_TRUE(Think(best));
    EXPECT_EQ(NodeCount, ClockCheckInterval);
    EXPECT_TRUE(StopSearch);
    EXPECT_EQ(host.pumps, static_cast<int>(host.reports.size()));
    EXPECT_TRUE(IsLegalRootMove(best));
    EXPECT_EQ(PositionToString(), InitialPosition);

    host.reports.clear();
    host.pumps = 0;
    AnalysisMode = true;
    MaxDepth = 12;
    ASSERT_TRUE(Think(best));
    EXPECT_FALSE(StopSearch);
    EXPECT_GT(NodeCount, ClockCheckInterval);
    EXPECT_GT(host.pumps, static_cast<int>(host.reports.size()));
}

// Each report carries the figures of its own moment (the clock read then,
// truncated to whole milliseconds, and the node count then) and a line that
// can be played from the root, root move first.
TEST_F(SearchTest, ReportsCarryTheirMomentAndAPlayableLine) {
    class ClockAdvancingHost : public RecordingHost {
    public:
        void BestLineFound(const SearchReport& report) override {
            RecordingHost::BestLineFound(report);
            nodesThen.push_back(SearchTest::Current->NodeCount);
            thinkTimeThen.push_back(SearchTest::Current->ThinkTime);
            FakeNow += 1000 * Millisecond + 999'999;  // 1000.9 ms count as 1000
        }
        std::vector<std::int64_t> nodesThen;
        std::vector<std::int32_t> thinkTimeThen;
    };
    SetMonotonicClock(FakeClock);
    FakeNow = 0;
    ClockAdvancingHost host;
    InstallEngineHost(&host);
    const std::string start = "bbb.b...bbbbb.......ww.ww.w.wwwww";
    SetPosition(start);
    MaxDepth = 6;
    AnalysisMode = true;
    Move best;
    ASSERT_TRUE(Think(best));
    ASSERT_GE(host.reports.size(), 2u);
    for (std::size_t k = 0; k < host.reports.size(); ++k) {
        const SearchReport& report = host.reports[k];
        EXPECT_EQ(report.ElapsedMs, static_cast<std::int32_t>(k * 1000 + k * 999'999 / 1'000'000)) << k;
        EXPECT_EQ(report.ElapsedMs, host.thinkTimeThen[k]) << k;
        EXPECT_EQ(report.Nodes, host.nodesThen[k]) << k;
        EXPECT_GE(report.Depth, 1);
        ASSERT_GE(report.LineLength, 1);
        ASSERT_LE(report.LineLength, MaxLineLength);
        SetPosition(start);
        for (int i = 0; i < report.LineLength; ++i) {
            ASSERT_TRUE(IsLegalRootMove(report.Line[i])) << "report " << k << " move " << i;
            MakeMove(report.Line[i]);
        }
    }
    EXPECT_EQ(MoveToLongText(host.reports.back().Line[0]), MoveToLongText(best));
    // The Worker keeps the last line for a look afterwards.
    EXPECT_EQ(W.LastReport.Depth, host.reports.back().Depth);
    EXPECT_EQ(W.LastReport.Score, host.reports.back().Score);
    EXPECT_EQ(W.LastReport.LineLength, host.reports.back().LineLength);
    EXPECT_EQ(MoveToLongText(W.LastReport.Line[0]), MoveToLongText(best));
}

}  // namespace

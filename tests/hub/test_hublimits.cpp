// What a client's `level` lines make of the next search's limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub/hublimits.h"
#include "hub/hubline.h"

using namespace korvel;
using namespace korvel::hub;

namespace {

struct LimitsCase {
    const char* what;
    std::vector<const char*> levels;  // in the order sent
    bool analyse;
    int maxDepth;
    long long maxNodes;
    std::int32_t budgetMs;
    bool wholeBudget;
    bool analysis;
};

}  // namespace

TEST(HubLimits, EachLevelLineSetsOnlyTheFieldsItNames) {
    constexpr std::int32_t Unlimited = SearchOptions{}.TimeBudgetMs;
    const LimitsCase cases[] = {
        {"no level: a game search still ends", {}, false, 99, 0, 1000, false, false},
        {"no level: an analysis runs until stop", {}, true, 99, 0, Unlimited, false, true},
        {"depth alone", {"level depth=7"}, false, 7, 0, Unlimited, false, false},
        {"move-time then depth keeps both (the lidraughts analysis)",
         {"level move-time=90", "level depth=12"},
         true,
         12,
         0,
         90000,
         true,
         false},
        {"an analysis keeps to its move time", {"level move-time=1"}, true, 99, 0, 1000, true, false},
        {"nodes then time", {"level nodes=5000", "level time=60 inc=1"}, false, 99, 5000, 2800, false, false},
        {"an analysis keeps to its clock", {"level time=30"}, true, 99, 0, 1000, false, false},
        {"moves to go share the clock", {"level moves=10 time=50"}, false, 99, 0, 5000, false, false},
        {"a clock of zero moves at once", {"level time=0"}, false, 99, 0, AtOnceMs, false, false},
        {"a clock below the increment moves at once",
         {"level time=-0.3 inc=0.05"},
         false,
         99,
         0,
         AtOnceMs,
         false,
         false},
        {"a move time of zero moves at once", {"level move-time=0"}, false, 99, 0, AtOnceMs, true, false},
        {"a tiny clock is a millisecond, not a second", {"level time=0.0001"}, false, 99, 0, 1, false, false},
        {"infinite beside a depth", {"level infinite", "level depth=20"}, false, 20, 0, Unlimited, false, true},
    };
    for (const LimitsCase& c : cases) {
        HubLimits limits;
        for (const char* level : c.levels) EXPECT_EQ(limits.Read(ParseHubLine(level)), "") << c.what;
        SearchOptions options;
        ApplyLimits(limits, c.analyse, options);
        EXPECT_EQ(options.MaxDepth, c.maxDepth) << c.what;
        EXPECT_EQ(options.MaxNodes, c.maxNodes) << c.what;
        EXPECT_EQ(options.TimeBudgetMs, c.budgetMs) << c.what;
        EXPECT_EQ(options.WholeBudget, c.wholeBudget) << c.what;
        EXPECT_EQ(options.Analysis, c.analysis) << c.what;
    }
}

TEST(HubLimits, ABadValueIsRefusedAndChangesNothing) {
    HubLimits limits;
    ASSERT_EQ(limits.Read(ParseHubLine("level depth=5")), "");
    for (const char* bad : {"level depth=0", "level depth=-2 nodes=10", "level nodes=many", "level move-time=fast",
                            "level time=1 inc=-1", "level moves=-1 time=10", "level depth=3 time=soon"}) {
        EXPECT_NE(limits.Read(ParseHubLine(bad)), "") << bad;
        EXPECT_EQ(limits.Depth, 5) << bad;
        EXPECT_FALSE(limits.Nodes || limits.Time || limits.MoveTime || limits.Increment) << bad;
    }
}

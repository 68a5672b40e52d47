// The texts of a report row, made from the search's figures: the window's
// table and the command-line tool's rows show exactly these.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "../engine/board_helpers.h"
#include "notation/report.h"

using namespace korvel;
using namespace korvel::test;

namespace {

SearchReport Report(std::int32_t depth, std::int32_t ms, std::int64_t nodes, std::int32_t score,
                    std::initializer_list<Move> line) {
    SearchReport report{};
    report.Depth = depth;
    report.ElapsedMs = ms;
    report.Nodes = nodes;
    report.Score = score;
    for (const Move& m : line) report.Line[report.LineLength++] = m;
    return report;
}

}  // namespace

TEST(ReportRow, TextsOfTheFigures) {
    // c3-d4, f6-e5, d4 takes e5 landing on f6: root move first.
    const Move c3d4 = MoveOf("c3", "d4");
    const Move f6e5 = MoveOf("f6", "e5");
    const Move d4f6 = MoveOf("d4", "f6", {"e5"});
    struct Case {
        SearchReport report;
        ReportRow row;
    };
    const Case cases[] = {
        // Before the first millisecond there is no speed, and no line yet.
        {Report(1, 0, 17, -35, {}), {"1", "0", "17", "0", "-35", ""}},
        {Report(7, 100, 123456, 9997, {c3d4, f6e5, d4f6}),
         {"7", "0.1", "123456", "1234000", "9997", " c3d4 f6e5 d4:e5:f6"}},
        {Report(2, 1000, 999, 0, {d4f6}), {"2", "1", "999", "0", "0", " d4:e5:f6"}},
        // Speed is whole nodes per millisecond, times a thousand.
        {Report(3, 1000, 1999, 12, {c3d4}), {"3", "1", "1999", "1000", "12", " c3d4"}},
        {Report(2, 1500, 0, 0, {}), {"2", "1.5", "0", "0", "0", ""}},
        {Report(2, 12, 0, 0, {}), {"2", "0.012", "0", "0", "0", ""}},
        // A long analysis passes 2^31 nodes.
        {Report(30, 400000, 5'000'000'000, -9990, {}), {"30", "400", "5000000000", "12500000", "-9990", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(MakeReportRow(c.report), c.row) << c.row[5];
}

TEST(ReportRow, LineOfTheLongestLength) {
    SearchReport report{};
    report.LineLength = MaxLineLength;
    for (Move& m : report.Line) m = MoveOf("c3", "d4");
    const std::string text = MakeReportRow(report)[5];
    EXPECT_EQ(text.size(), 5u * MaxLineLength);
    EXPECT_EQ(text.substr(0, 10), " c3d4 c3d4");
}

// The endgame tables' verdict as the player reads it: in a report row and
// for a position being set up.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/keys.h"
#include "game/tableverdict.h"
#include "tables/probe.h"

#ifndef KORVEL_TABLES_DIR
#error "KORVEL_TABLES_DIR must name the folder of the tables the build made"
#endif

namespace korvel {
void PrintTo(const TableVerdict& v, std::ostream* out) {
    *out << (v.Verdict == tables::Verdict::Win    ? "win "
             : v.Verdict == tables::Verdict::Loss ? "loss "
                                                  : "draw ")
         << v.Plies;
}
}  // namespace korvel

using namespace korvel;

namespace {

const tables::TableSet& BuiltTables() {
    static const tables::TableSet set({KORVEL_TABLES_DIR});
    return set;
}

TEST(TableVerdict, OfAReportRow) {
    struct Case {
        std::int32_t score;
        bool inTables;
        std::optional<TableVerdict> expected;
    };
    const Case cases[] = {
        {WinScore - 7, true, TableVerdict{tables::Verdict::Win, 7}},
        {WinScore - 7, false, TableVerdict{tables::Verdict::Win, 7}},  // a win the search found
        {MateBand, false, TableVerdict{tables::Verdict::Win, WinScore - MateBand}},
        {12 - WinScore, true, TableVerdict{tables::Verdict::Loss, 12}},
        {0, true, TableVerdict{tables::Verdict::Draw, 0}},
        {0, false, std::nullopt},  // an even evaluation is no draw
        {35, true, std::nullopt},
        {MateBand - 1, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SearchReport report{};
        report.Score = c.score;
        report.InTables = c.inTables;
        EXPECT_EQ(VerdictOfReport(report), c.expected) << c.score << (c.inTables ? " in the tables" : "");
    }
    // Moves as a player counts them: the winner's, the last one included;
    // the loser's before it has none.
    EXPECT_EQ((TableVerdict{tables::Verdict::Win, 7}.Moves()), 4);
    EXPECT_EQ((TableVerdict{tables::Verdict::Win, 1}.Moves()), 1);
    EXPECT_EQ((TableVerdict{tables::Verdict::Loss, 12}.Moves()), 6);
    EXPECT_EQ((TableVerdict{tables::Verdict::Loss, 0}.Moves()), 0);
}

TEST(TableVerdict, OfASetUpPosition) {
    InitPieceKeys();
    ASSERT_GE(BuiltTables().Pieces(), 4);
    const std::string positions[] = {
        "...W....b...w.......w..B........w",  // five pieces: outside
        "W...w.....B................W....b",  // four
        "........W..........B.W...W......w",
        "........W..........B.W...W......b",
    };
    for (const std::string& text : positions) {
        const std::optional<TableVerdict> verdict = VerdictOfPosition(&BuiltTables(), text, false);
        const std::optional<tables::Outcome> probed = BuiltTables().Probe(*tables::AbsoluteFromText(text));
        ASSERT_EQ(verdict.has_value(), probed.has_value()) << text;
        if (probed) {
            EXPECT_EQ(verdict, (TableVerdict{probed->verdict, probed->plies})) << text;
        }
    }
    // Three kings win in 21 plies: ten moves of White before the capture,
    // within the fifteen the rule leaves from the start.
    EXPECT_EQ(VerdictOfPosition(&BuiltTables(), "...W....B....................WW.w", true),
              (TableVerdict{tables::Verdict::Win, 21}));
    EXPECT_EQ(VerdictOfPosition(nullptr, positions[1], false), std::nullopt) << "no tables";
    EXPECT_EQ(VerdictOfPosition(&BuiltTables(), "W...w.....B", false), std::nullopt) << "no position";
}

}  // namespace

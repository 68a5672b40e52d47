// The endings practised against the tables: each holds what it promises,
// the tables' play wins it (or holds it) in the moves they said, and a move
// that throws it away is told.
#include <gtest/gtest.h>

#include "game/endings.h"
#include "tables/probe.h"

#ifndef KORVEL_TABLES_DIR
#error "KORVEL_TABLES_DIR must name the folder of the tables the build made"
#endif

namespace korvel {
namespace {

const tables::TableSet& Tables() {
    static const tables::TableSet set({KORVEL_TABLES_DIR});
    return set;
}

TEST(EndingPractice, EveryEndingHoldsItsGoalAndIsPlayedOutByTheTables) {
    ASSERT_GE(std::size(Endings), 10u);
    for (const Ending& ending : Endings) {
        SCOPED_TRACE(ending.Key);
        EndingPractice practice(&Tables(), ending);
        ASSERT_TRUE(practice.Ready());
        const EndingJudgement start = practice.Standing();
        EXPECT_TRUE(start.Kept);
        EXPECT_EQ(start.ForPlayer, ending.Goal == EndingGoal::Win ? tables::Verdict::Win : tables::Verdict::Draw);
        // The player plays the tables' best moves: a win comes one move
        // nearer with each, and ends in the moves promised.
        int moves = start.Moves;
        for (int turn = 0; turn < 80 && !practice.Over(); ++turn) {
            const EndingJudgement judged = practice.Play(*practice.BestMove());
            ASSERT_TRUE(judged.Kept) << "turn " << turn;
            if (ending.Goal == EndingGoal::Win) {
                EXPECT_EQ(judged.Moves, moves - 1);
            }
            moves = judged.Moves;
            if (!practice.Over()) {
                ASSERT_TRUE(practice.Defend());
            }
        }
        ASSERT_TRUE(practice.Over());
        if (ending.Goal == EndingGoal::Win) {
            EXPECT_NE(practice.Shown().SideToMove, practice.Player()) << "the defender is left without a move";
            EXPECT_TRUE(practice.LegalMoves().empty());
        } else {
            EXPECT_FALSE(practice.LegalMoves().empty()) << "a draw by the rules, nobody stuck";
        }
    }
}

// Every move of the start judged: those that lose the goal are told so.
TEST(EndingPractice, AMoveThatThrowsTheResultAwayIsTold) {
    for (const char* key : {"main-road-held", "three-kings-petrov", "king-and-man-crown"}) {
        SCOPED_TRACE(key);
        const Ending* ending = nullptr;
        for (const Ending& e : Endings)
            if (std::string(e.Key) == key) ending = &e;
        ASSERT_NE(ending, nullptr);
        const EndingPractice start(&Tables(), *ending);
        int kept = 0, lost = 0;
        for (const Move& m : start.LegalMoves()) {
            EndingPractice practice(&Tables(), *ending);
            (practice.Play(m).Kept ? kept : lost) += 1;
        }
        EXPECT_GT(kept, 0);
        EXPECT_GT(lost, 0);
    }
}

TEST(EndingPractice, ThreeKingsAgainstOneCountTheirFifteenMoves) {
    EndingPractice practice(&Tables(), Endings[5]);  // three kings already
    ASSERT_EQ(std::string(practice.Of().Key), "three-kings-petrov");
    EXPECT_EQ(practice.FifteenMovesLeft(), 15);
    practice.Play(*practice.BestMove());
    practice.Defend();
    EXPECT_EQ(practice.FifteenMovesLeft(), 14);
    EndingPractice twoKings(&Tables(), Endings[0]);
    EXPECT_FALSE(twoKings.FifteenMovesLeft());
}

TEST(EndingPractice, WithoutTablesNothingIsPractised) {
    const tables::TableSet none(std::vector<std::filesystem::path>{});
    EXPECT_FALSE(EndingPractice(&none, Endings[0]).Ready());
    EXPECT_FALSE(EndingPractice(nullptr, Endings[0]).Ready());
}

}  // namespace
}  // namespace korvel

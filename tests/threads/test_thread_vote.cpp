// The pool's vote on the move: depth and score weigh each thread's say, a
// win is taken at once, and ties keep the main thread's move.
#include <gtest/gtest.h>

#include <vector>

#include "search/search_core.h"
#include "threads/thread_vote.h"

using namespace korvel;

namespace {

struct VoteCase {
    const char* what;
    std::vector<ThreadVote> votes;
    int chosen;
};

TEST(ThreadVote, DepthAndScoreWeighTheMoves) {
    // Moves by their from cell: 1, 2, 3 (to 9 each).
    const VoteCase cases[] = {
        {"one thread", {{1, 9, 30, 12, 12}}, 0},
        {"agreement at one depth keeps the main thread", {{1, 9, 30, 12, 12}, {1, 9, 40, 12, 12}}, 0},
        {"agreement takes the deepest line", {{1, 9, 30, 12, 12}, {1, 9, 40, 13, 12}}, 1},
        {"a tie goes to the main thread", {{1, 9, 30, 12, 12}, {2, 9, 30, 12, 12}}, 0},
        {"deeper and higher outweighs", {{1, 9, 30, 12, 12}, {2, 9, 60, 14, 14}}, 1},
        {"two threads outvote a better score", {{1, 9, 30, 14, 14}, {2, 9, 35, 14, 14}, {1, 9, 30, 14, 14}}, 0},
        {"the deepest line of the winning move speaks",
         {{1, 9, 20, 13, 13}, {2, 9, 80, 14, 13}, {2, 9, 80, 15, 14}},
         2},
        {"a shortest win beats the majority",
         {{1, 9, 30, 16, 16}, {2, 9, MateBand + 40, 12, 12}, {1, 9, 30, 16, 16}, {3, 9, MateBand + 50, 11, 10}},
         3},
        {"no iteration completed weighs as one ply", {{1, 9, 0, 1, 0}, {2, 9, 5, 1, 0}}, 1},
    };
    for (const VoteCase& c : cases)
        EXPECT_EQ(ChooseThread(c.votes.data(), static_cast<int>(c.votes.size())), c.chosen) << c.what;
}

}  // namespace

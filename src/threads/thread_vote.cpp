#include "threads/thread_vote.h"

#include "search/search_core.h"

namespace korvel {

namespace {

bool SameMove(const ThreadVote& a, const ThreadVote& b) { return a.From == b.From && a.To == b.To; }

std::int64_t Weight(const ThreadVote& vote, std::int32_t lowest) {
    const std::int32_t depth = vote.CompletedDepth > 0 ? vote.CompletedDepth : 1;
    return static_cast<std::int64_t>(vote.Score - lowest + VoteFloor) * depth;
}

}  // namespace

int ChooseThread(const ThreadVote* votes, int count) {
    // A win found by any thread is played, the shortest first: a proven
    // result needs no majority.
    int won = -1;
    for (int i = 0; i < count; ++i)
        if (votes[i].Score >= MateBand && (won < 0 || votes[i].Score > votes[won].Score)) won = i;
    if (won >= 0) return won;

    std::int32_t lowest = votes[0].Score;
    for (int i = 1; i < count; ++i)
        if (votes[i].Score < lowest) lowest = votes[i].Score;
    int best = 0;
    std::int64_t bestVotes = -1;
    for (int i = 0; i < count; ++i) {
        if (SameMove(votes[i], votes[best]) && i != best) continue;
        std::int64_t total = 0;
        for (int j = 0; j < count; ++j)
            if (SameMove(votes[i], votes[j])) total += Weight(votes[j], lowest);
        if (total > bestVotes) {
            best = i;
            bestVotes = total;
        }
    }
    // The winning move's line is the deepest of it any thread found.
    for (int i = best + 1; i < count; ++i)
        if (SameMove(votes[i], votes[best]) && votes[i].Depth > votes[best].Depth) best = i;
    return best;
}

}  // namespace korvel

// Which thread of a pool's search gives the move (Lazy SMP's vote): each
// thread's move gathers votes by its score above the worst of them and by
// the depth the thread completed, so that a move several threads agree on,
// found deep and scored high, outweighs one thread's outlier. A won score
// takes the shortest win at once; a thread that completed no iteration
// still votes, with the weight of one ply.
#pragma once

#include <cstdint>

namespace korvel {

// One thread's say: its move (from and to cells), the score and depth of the
// line it last found, and the deepest iteration it completed.
struct ThreadVote {
    std::uint8_t From;
    std::uint8_t To;
    std::int32_t Score;
    std::int32_t Depth;
    std::int32_t CompletedDepth;
};

// Votes a move's line gets over the weakest score: a tenth of a man, so
// that the weakest line still counts by its depth.
constexpr std::int32_t VoteFloor = 10;

// The index of the thread whose move wins, among count >= 1: of the threads
// that chose it, the one whose line went deepest. Ties go to the thread that
// comes first (the main one, at 0).
int ChooseThread(const ThreadVote* votes, int count);

}  // namespace korvel

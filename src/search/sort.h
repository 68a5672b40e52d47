// The legal moves of a ply in the order the search tries them: sort keys and
// the stable sort of a ply's move list, best first.
#pragma once

namespace korvel {

// The ordered legal moves of a ply: captures, else quiet moves, then sorted
// by ScoreCaptures or ScoreMoves. Everything above the engine that lists a
// position's moves uses this order.
void GenerateMoves(int ply);

// Quiet moves: hash move, then killers, then history.
void ScoreMoves(int ply);
// Captures: more pieces taken first, otherwise generation order.
void ScoreCaptures(int ply);
// Stable insertion sort of MoveList/MoveScore slots first..last (inclusive),
// non-increasing keys; writes the end marker into slot last + 1.
void SortMoves(int first, int last);

}  // namespace korvel

// Making and taking back moves.
//
// MakeMove keeps the key up to date incrementally; UnmakeMove restores the
// board from the move record alone and leaves the key alone: callers that
// need the key afterwards save it before MakeMove and put it back.
#pragma once

#include "engine/position.h"

namespace korvel {

// Plays a move generated for the position.
void MakeMove(Position& position, const Move& m);
// Takes back the move made last.
void UnmakeMove(Position& position, const Move& m);

// Whether two moves of one position are the same: the same squares, the same
// pieces taken in the same order and the same crowning.
bool SameMove(const Move& a, const Move& b);

// Whether two moves of one position leave the same position: the same start
// and end, the same pieces taken in any order and the same crowning. A king
// that goes round the same pieces either way makes two routes that the
// generator, perft and the searches count apart; a person playing, reading
// or naming a move sees one move in them.
bool SameOutcome(const Move& a, const Move& b);

// Keeps the first move of each group of moves with the same outcome, in
// their order, at the front of moves[0..count); returns how many there are.
int KeepFirstOfEachOutcome(Move* moves, int count);

// The board's masks after `side` plays m, worked out from the masks before
// it rather than read from the board: a search that carries them from ply
// to ply saves reading all the cells at every node. A king's capture may end
// on the square it started from.
inline BoardMasks MasksAfterMove(const BoardMasks& before, int side, const Move& m) {
    const std::uint64_t from = std::uint64_t{1} << m.From;
    const std::uint64_t to = std::uint64_t{1} << m.To;
    std::uint64_t taken = 0;
    for (int i = 0; i < m.CaptureCount; ++i) taken |= std::uint64_t{1} << m.Captured[i];
    const bool king = (before.kings & from) != 0 || m.Promotes != 0;
    BoardMasks after;
    after.empty = (before.empty | from | taken) & ~to;
    after.kings = (before.kings & ~(from | taken)) | (king ? to : 0);
    if (side == 0) {
        after.white = (before.white & ~from) | to;
        after.black = before.black & ~taken;
    } else {
        after.black = (before.black & ~from) | to;
        after.white = before.white & ~taken;
    }
    return after;
}

}  // namespace korvel

#include "search/sort.h"

#include <cassert>

#include "engine/generator.h"
#include "search/classic_search.h"
#include "search/hash.h"
#include "search/history.h"
#include "search/think.h"

namespace korvel {

namespace {

constexpr std::int32_t HashMoveKey = HistoryLimit + 5;
constexpr std::int32_t Killer1Key = HistoryLimit + 2;
constexpr std::int32_t Killer2Key = HistoryLimit + 1;

}  // namespace

void GenerateMoves(Position& position, MoveStack& moves, int ply) {
    GenerateCaptures(position, moves, ply);
    if (moves.MoveListEnd[ply] == ply * MaxMovesPerPly) {
        GenerateQuiet(position, moves, ply);
        const int first = ply * MaxMovesPerPly + 1;
        const int last = moves.MoveListEnd[ply];
        for (int i = first; i <= last; ++i) moves.MoveScore[i] = 0;
        moves.MoveScore[last + 1] = SortEndMarker;
    } else {
        ScoreCaptures(moves, ply);
    }
}

void ClassicSearch::GenerateMoves(int ply) {
    SearchCore& core = Core();
    GenerateCaptures(core.Pos, core, ply);
    if (core.MoveListEnd[ply] == ply * MaxMovesPerPly) {
        GenerateQuiet(core.Pos, core, ply);
        ScoreMoves(ply);
    } else {
        ScoreCaptures(core, ply);
    }
}

// Quiet moves: the table's move, then killers, then history.
void ClassicSearch::ScoreMoves(int ply) {
    SearchCore& core = Core();
    const int first = ply * MaxMovesPerPly + 1;
    const int last = core.MoveListEnd[ply];
    const KillerPair* killers = history_.Killers[ply];
    for (int i = first; i <= last; ++i) {
        const Move& m = core.MoveList[i];
        if (m.From == hashFrom_ && m.To == hashTo_)
            core.MoveScore[i] = HashMoveKey;
        else if (m.From == killers[0].From && m.To == killers[0].To)
            core.MoveScore[i] = Killer1Key;
        else if (m.From == killers[1].From && m.To == killers[1].To)
            core.MoveScore[i] = Killer2Key;
        else
            core.MoveScore[i] = history_.HistoryScore(core.Pos, m);
    }
    if (last > first) SortMoves(core, first, last);
}

// Out of line on purpose: inlined into GenerateMoves it makes every call save
// registers for it, and most calls take the quiet path.
[[gnu::noinline]] void ScoreCaptures(MoveStack& moves, int ply) {
    const int first = ply * MaxMovesPerPly + 1;
    const int last = moves.MoveListEnd[ply];
    for (int i = first; i <= last; ++i) moves.MoveScore[i] = 100 * moves.MoveList[i].CaptureCount;
    if (last > first) SortMoves(moves, first, last);
}

void SortMoves(MoveStack& moves, int first, int last) {
    Move* const list = moves.MoveList;
    std::int32_t* const scores = moves.MoveScore;
    scores[last + 1] = SortEndMarker;
    if (first >= last) return;
    for (int j = last - 1; j >= first; --j) {
        const std::int32_t key = scores[j];
        assert(key > SortEndMarker);
        if (scores[j + 1] <= key) continue;  // already in place
        const Move lifted = list[j];
        // Slide the better moves down one place until the lifted one fits;
        // the next score is read before each copy, so that the copy cannot
        // make it be read again.
        Move* m = list + j;
        std::int32_t* s = scores + j;
        std::int32_t next = s[1];
        do {
            m[0] = m[1];
            s[0] = next;
            ++m;
            ++s;
            next = s[1];
        } while (next > key);
        *m = lifted;
        *s = key;
    }
}

}  // namespace korvel

#include "search/sort.h"

#include "engine/generator.h"
#include "engine/vars.h"
#include "search/hash.h"
#include "search/history.h"

namespace korvel {

namespace {

constexpr std::int32_t HashMoveKey = HistoryLimit + 5;
constexpr std::int32_t Killer1Key = HistoryLimit + 2;
constexpr std::int32_t Killer2Key = HistoryLimit + 1;
constexpr std::int32_t EndMarker = -32768;

}  // namespace

void GenerateMoves(int ply) {
    GenerateCaptures(ply);
    if (MoveListEnd[ply] == ply * MaxMovesPerPly) {
        GenerateQuiet(ply);
        ScoreMoves(ply);
    } else {
        ScoreCaptures(ply);
    }
}

void ScoreMoves(int ply) {
    const int first = ply * MaxMovesPerPly + 1;
    const int last = MoveListEnd[ply];
    const KillerPair* killers = Killers[ply];
    for (int i = first; i <= last; ++i) {
        const tmove& m = MoveList[i];
        if (m.From == HashFrom && m.To == HashTo)
            MoveScore[i] = HashMoveKey;
        else if (m.From == killers[0].From && m.To == killers[0].To)
            MoveScore[i] = Killer1Key;
        else if (m.From == killers[1].From && m.To == killers[1].To)
            MoveScore[i] = Killer2Key;
        else
            MoveScore[i] = HistoryScore(m);
    }
    if (last > first) SortMoves(first, last);
}

// Out of line on purpose: inlined into GenerateMoves it makes every call save
// registers for it, and most calls take the quiet path.
[[gnu::noinline]] void ScoreCaptures(int ply) {
    const int first = ply * MaxMovesPerPly + 1;
    const int last = MoveListEnd[ply];
    for (int i = first; i <= last; ++i) MoveScore[i] = 100 * MoveList[i].CaptureCount;
    if (last > first) SortMoves(first, last);
}

void SortMoves(int first, int last) {
    MoveScore[last + 1] = EndMarker;
    if (first >= last) return;
    for (int j = last - 1; j >= first; --j) {
        const std::int32_t key = MoveScore[j];
        if (MoveScore[j + 1] <= key) continue;  // already in place
        const tmove lifted = MoveList[j];
        int i = j + 1;
        while (MoveScore[i] > key) {
            MoveList[i - 1] = MoveList[i];
            MoveScore[i - 1] = MoveScore[i];
            ++i;
        }
        MoveList[i - 1] = lifted;
        MoveScore[i - 1] = key;
    }
}

}  // namespace korvel

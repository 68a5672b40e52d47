#include "search/level_choice.h"

#include <algorithm>

#include "engine/eval.h"
#include "engine/generator.h"
#include "engine/move.h"
#include "engine/random.h"
#include "search/search_core.h"

namespace korvel {

namespace {

constexpr std::int32_t ManWorth = 100;
constexpr std::int32_t KingWorth = 300;
constexpr std::int32_t CrowningWorth = KingWorth - ManWorth;
// The random share of a push is at most this (a man): a level strays from
// the best by a few positional points, or by a man only when very weak.
constexpr std::int32_t MaxSpread = ManWorth;
constexpr int PushScale = 128;
// A sequence of captures ends long before this; the bound only keeps a
// corrupt position from running off the move lists.
constexpr int CaptureGainPlyLimit = MoveListPlies - 1;

// A number for the board alone, not its key: keys are drawn anew on every
// run, and the same seed must choose the same move in every run.
std::uint64_t BoardNumber(const Position& position) {
    std::uint64_t h = 0xCBF29CE484222325ull ^ position.SideToMove;
    for (int cell = 0; cell < BoardCells; ++cell) h = (h ^ position.Board[cell]) * 0x100000001B3ull;
    return h;
}

std::int32_t CapturedWorth(const Move& m) {
    std::int32_t worth = m.Promotes ? CrowningWorth : 0;
    for (int i = 0; i < m.CaptureCount; ++i) worth += (m.CapturedPieces[i] & KingBit) ? KingWorth : ManWorth;
    return worth;
}

// What the opponent's forced captures win after m, for the side playing m.
std::int32_t LossAfter(const Move& m, Position& root, MoveStack& moves) {
    const std::uint64_t key = root.HashKey;
    MakeMove(root, m);
    const std::int32_t loss = ForcedCaptureGain(root, moves, 1);
    UnmakeMove(root, m);
    root.HashKey = key;
    return loss;
}

}  // namespace

std::int32_t ForcedCaptureGain(Position& position, MoveStack& moves, int ply) {
    if (ply >= CaptureGainPlyLimit) return 0;
    GenerateCaptures(position, moves, ply);
    const int first = ply * MaxMovesPerPly + 1;
    const int last = moves.MoveListEnd[ply];
    if (last < first) return 0;
    const std::uint64_t key = position.HashKey;
    std::int32_t best = -WinScore;
    for (int i = first; i <= last; ++i) {
        const Move& m = moves.MoveList[i];
        MakeMove(position, m);
        const std::int32_t gain = CapturedWorth(m) - ForcedCaptureGain(position, moves, ply + 1);
        UnmakeMove(position, m);
        position.HashKey = key;
        best = std::max(best, gain);
    }
    return best;
}

int ChooseLevelMove(const LevelCandidate* candidates, int count, int weakness, std::uint64_t seed, Position& root,
                    MoveStack& moves) {
    if (count <= 1 || weakness <= 0) return 0;
    const std::int32_t top = candidates[0].Score;
    const std::int32_t spread = std::min(top - candidates[count - 1].Score, MaxSpread);
    RandomSource random(seed ^ BoardNumber(root));

    // Each candidate's total, the best's first; the highest allowed one wins.
    struct Pushed {
        int Index;
        std::int32_t Total;
    };
    Pushed order[64];
    count = std::min(count, 64);
    for (int i = 0; i < count; ++i) {
        const std::int32_t behind = top - candidates[i].Score;
        const std::int32_t luck = spread > 0 ? spread * static_cast<std::int32_t>(random.Below(weakness)) : 0;
        order[i] = {i, candidates[i].Score + (weakness * behind + luck) / PushScale};
    }
    std::stable_sort(order, order + count, [](const Pushed& a, const Pushed& b) { return a.Total > b.Total; });

    const bool bestLoses = top <= -MateBand;
    const std::int32_t bestLoss = LossAfter(candidates[0].Choice, root, moves);
    for (int k = 0; k < count; ++k) {
        const int i = order[k].Index;
        if (i == 0) return 0;
        if (candidates[i].Score <= -MateBand && !bestLoses) continue;
        if (LossAfter(candidates[i].Choice, root, moves) > std::max(bestLoss, 0)) continue;
        return i;
    }
    return 0;
}

}  // namespace korvel

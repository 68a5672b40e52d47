#include "search/classic_search.h"

#include <cassert>
#include <cstdlib>

#include "engine/eval.h"
#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "search/helper_skips.h"
#include "search/monotonic_clock.h"
#include "search/sort.h"
#include "search/think.h"

namespace korvel {

namespace {

// Extension fractions, in 32nds of a ply.
constexpr std::int32_t OneReplyExtension = 20;
constexpr std::int32_t TwoRepliesExtension = 8;
constexpr std::int32_t WholePly = 32;

}  // namespace

void ClassicSearch::ProbeHash() {
    const HashEntry entry = table_->Probe(Core().Pos.HashKey);
    hashFrom_ = entry.from;
    hashTo_ = entry.to;
    hashScore_ = entry.score;
    hashFlag_ = entry.flag;
    hashDepth_ = entry.depth;
}

void ClassicSearch::StoreHash() {
    table_->Store(HashEntry{Core().Pos.HashKey, hashScore_, hashDepth_, hashFlag_, hashFrom_, hashTo_});
}

std::int32_t ClassicSearch::Quiesce(std::int32_t alpha, std::int32_t beta, std::int32_t ply) {
    assert(alpha < beta);
    assert(ply >= 0 && ply <= MaxSearchPly);
    SearchCore& core = Core();
    Position& pos = core.Pos;
    if (core.ClockCheck()) return 0;

    // Beyond the last move list: the static score, shifted by the distance
    // so that a nearer win still counts for more.
    if (ply >= MaxSearchPly) {
        std::int32_t e = Evaluate(pos);
        if (e < -MateBand) e += ply;
        if (e > MateBand) e -= ply;
        return e;
    }

    const BoardMasks masks = ReadMasks(pos);
    GenerateCaptures(pos, core, ply, masks);
    const int first = ply * MaxMovesPerPly + 1;
    const int last = core.MoveListEnd[ply];
    if (last < first) {
        std::int32_t e = Evaluate(pos);
        if (e == -WinScore) e = -WinScore + ply;
        if (e == WinScore) e = WinScore - ply;
        return e;
    }

    // Capturing is compulsory, so there is no standing pat: only the
    // captures' results count.
    std::int32_t best = -WinScore;
    const std::uint64_t key = pos.HashKey;
    for (int i = first; i <= last; ++i) {
        const Move& m = core.MoveList[i];
        MakeMove(pos, m);
        const std::int32_t v = -Quiesce(-beta, -alpha, ply + 1);
        UnmakeMove(pos, m);
        pos.HashKey = key;
        if (core.Stopped()) return 0;
        if (v > best) best = v;
        if (v > alpha) alpha = v;
        if (alpha >= beta) break;
    }
    return best;
}

std::int32_t ClassicSearch::Search(std::int32_t alpha, std::int32_t beta, std::int32_t depth, std::int32_t ply,
                                   std::int32_t carry, Line& line) {
    assert(alpha < beta);
    assert(ply >= 0 && ply <= MaxSearchPly);

    // 1. Out of depth, or out of move lists: the capture search takes over
    // (at the last ply it returns the static score).
    if (depth <= 0 || ply >= MaxSearchPly) return Quiesce(alpha, beta, ply);

    SearchCore& core = Core();
    Position& pos = core.Pos;
    // The table is probed and filled under pos.HashKey, so from here on it
    // must be the board's key. The capture search never probes and does not
    // keep the key, which is why the check comes after it.
    assert(pos.HashKey == ComputeHashKey(pos));

    // 2. Node count, clock and messages.
    if (core.ClockCheck()) return 0;

    // 3. The table's move for this position goes first among quiet moves.
    ProbeHash();

    std::int32_t best = -WinScore;
    std::uint8_t flag = HashFlagUpper;
    Move bestMove;
    bestMove.From = 0;
    bestMove.To = 0;
    bestMove.CaptureCount = 0;

    // 4. The legal moves, ordered.
    GenerateMoves(ply);
    const int first = ply * MaxMovesPerPly + 1;
    const int last = core.MoveListEnd[ply];
    const int moveCount = last - first + 1;

    // 5. Forced lines grow: one or two replies earn a fraction of a ply,
    // carried down until a whole ply has been collected.
    if (moveCount == 1) carry += OneReplyExtension;
    if (moveCount == 2) carry += TwoRepliesExtension;
    if (carry >= WholePly) {
        ++depth;
        carry -= WholePly;
    }

    const std::uint64_t savedKey = pos.HashKey;
    Line childLine;

    // Children that will probe the table get their entries fetched now, all
    // at once, so that the memory waits overlap instead of queueing.
    if (depth >= 2)
        for (int i = first; i <= last; ++i) table_->Prefetch(ChildKey(pos, core.MoveList[i]));

    // 6. Principal-variation search: full window for the first move, a null
    // window for the rest, re-searched when one lands inside the bounds.
    for (int i = first; i <= last; ++i) {
        const Move& m = core.MoveList[i];
        // A promotion is searched without losing a ply.
        const std::int32_t childDepth = m.Promotes ? depth : depth - 1;
        MakeMove(pos, m);
        childLine.Length = 0;
        std::int32_t v;
        if (best == -WinScore) {
            v = -Search(-beta, -alpha, childDepth, ply + 1, carry, childLine);
        } else {
            v = -Search(-alpha - 1, -alpha, childDepth, ply + 1, carry, childLine);
            if (!core.Stopped() && v > alpha && v < beta) {
                childLine.Length = 0;
                v = -Search(-beta, -alpha, childDepth, ply + 1, carry, childLine);
            }
        }
        UnmakeMove(pos, m);
        pos.HashKey = savedKey;
        assert(pos.HashKey == ComputeHashKey(pos));
        if (core.Stopped()) return best;

        if (v > best) {
            best = v;
            bestMove = m;
            PrependToLine(line, childLine, m);
            if (v > alpha) {
                flag = HashFlagExact;
                alpha = v;
                if (v >= beta) {
                    flag = HashFlagLower;
                    break;
                }
            }
        }
    }

    // 7. Learn from the best move (captures are ignored there).
    if (bestMove.From != 0)
        history_.UpdateHistory(pos, bestMove, static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(ply));

    // 8. No move at all loses; sooner is worse.
    if (moveCount == 0) best = ply - WinScore;

    // 9. Remember the best move, unless the result is a won or lost line,
    // whose score depends on the distance from the root.
    if (std::abs(best) < MateBand) {
        hashFrom_ = bestMove.From;
        hashTo_ = bestMove.To;
        hashScore_ = static_cast<std::int16_t>(best);
        hashDepth_ = static_cast<std::uint8_t>(depth);
        hashFlag_ = flag;
        StoreHash();
    }
    return best;
}

std::int32_t ClassicSearch::RootSearch(std::int32_t depth, Line& line) {
    SearchCore& core = Core();
    Position& pos = core.Pos;
    const int rootMoves = core.MoveListEnd[0];
    // The whole iteration gets the carry that the first root move's capture
    // earns: a forced recapture deserves a longer look.
    const int firstCaptures = core.MoveList[1].CaptureCount;
    const std::int32_t carry = firstCaptures == 1 ? OneReplyExtension : firstCaptures == 2 ? TwoRepliesExtension : 0;

    const std::uint64_t savedKey = pos.HashKey;
    std::int32_t best = -WinScore;
    Line childLine;
    for (int i = 1; i <= rootMoves; ++i) {
        const Move& m = core.MoveList[i];
        MakeMove(pos, m);
        childLine.Length = 0;
        std::int32_t v;
        if (best == -WinScore) {
            v = -Search(-WinScore, WinScore, depth - 1, 1, carry, childLine);
        } else {
            v = -Search(-best - 1, -best, depth - 1, 1, carry, childLine);
            if (!core.Stopped() && v > best) {
                childLine.Length = 0;
                v = -Search(-WinScore, -best, depth - 1, 1, carry, childLine);
            }
        }
        UnmakeMove(pos, m);
        pos.HashKey = savedKey;
        assert(pos.HashKey == ComputeHashKey(pos));
        if (core.Stopped()) return best;

        core.MoveScore[i] = v;
        if (v > best) {
            best = v;
            PrependToLine(line, childLine, m);
            // The classic search never probes the endgame tables.
            core.ReportLine(depth, v, line, false);
        }
    }
    return best;
}

bool ClassicSearch::Think(Move& result, const SearchOptions& options, SearchCore::StopFlag stop) {
    SearchCore& core = Core();
    history_.ClearHistory();
    core.StartThinking(options, stop);
    core.LastReport.LineLength = 0;

    GenerateMoves(0);
    const int rootMoves = core.MoveListEnd[0];
    if (rootMoves == 0) {
        core.EndThinking();
        return false;
    }
    if (rootMoves == 1) {
        result = core.MoveList[1];
        core.EndThinking();
        return true;
    }

    core.ThinkStart = MonotonicNow();
    Line current;
    Line previous;
    current.Length = 0;
    previous.Length = 0;
    for (int depth = 1; depth <= options.MaxDepth; ++depth) {
        // The depth asked for is every thread's: whichever completes it first
        // ends the search.
        if (core.HelperIndex > 0 && depth < options.MaxDepth && HelperSkips(core.HelperIndex, depth)) continue;
        CopyLine(previous, current);
        current.Length = 0;
        RootSearch(depth, current);
        if (!core.Stopped()) core.CompletedDepth = depth;
        core.ThinkTime = MillisecondsSince(core.ThinkStart);
        // An iteration that started after a third of the budget would most
        // likely be cut off before it could change the choice.
        if (core.ThinkTime > core.TimeBudget / 3 && !core.AnalysisMode && !options.WholeBudget) core.Stop();
        if (core.Stopped()) {
            if (current.Length == 0) CopyLine(current, previous);
            break;
        }
        SortMoves(core, 1, rootMoves);
    }

    // Stopped before the first root move was searched: nothing is known, and
    // the first move of the ordered list is as good a guess as any.
    result = current.Length != 0 ? current.Root() : core.MoveList[1];
    core.EndThinking();
    return true;
}

}  // namespace korvel

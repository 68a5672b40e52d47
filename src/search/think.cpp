#include "search/think.h"

#include <cassert>
#include <cstdlib>

#include "engine/eval.h"
#include "engine/eval_features.h"
#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "search/game_path.h"
#include "search/hash.h"
#include "search/helper_skips.h"
#include "search/history.h"
#include "search/sort.h"
#include "search/utils.h"

namespace korvel {

namespace {

// Extension fractions, in 32nds of a ply.
constexpr std::int32_t OneReplyExtension = 20;
constexpr std::int32_t TwoRepliesExtension = 8;
constexpr std::int32_t WholePly = 32;

EngineHost SilentHost;

}  // namespace

Worker::Worker(HashTable& table) : table_(&table), host_(&SilentHost) {
    Pos = {};
    ClearHistory();
}

void Worker::SetHost(EngineHost* host) { host_ = host ? host : &SilentHost; }

bool Worker::CheckClock() {
    nextCheck_ = NodeCount + ClockCheckInterval;
    if (MaxNodes > 0) {
        if (NodeCount >= MaxNodes) {
            Stop();
            return true;
        }
        if (nextCheck_ > MaxNodes) nextCheck_ = MaxNodes;
    }
    ThinkTime = MillisecondsSince(ThinkStart);
    if (ThinkTime > TimeBudget && !AnalysisMode) {
        Stop();
        return true;
    }
    host_->ProcessMessages();
    return false;
}

void Worker::ProbeHash() {
    const thashentry entry = table_->Probe(Pos.HashKey);
    HashFrom = entry.from;
    HashTo = entry.to;
    HashScore = entry.score;
    HashFlag = entry.flag;
    HashDepth = entry.depth;
}

void Worker::StoreHash() { table_->Store(thashentry{Pos.HashKey, HashScore, HashDepth, HashFlag, HashFrom, HashTo}); }

template <bool CarriedMasks>
std::int32_t Worker::Quiesce(std::int32_t alpha, std::int32_t beta, std::int32_t ply) {
    assert(alpha < beta);
    assert(ply >= 0 && ply <= MaxSearchPly);
    if (ClockCheck()) return 0;

    // A capture that takes the board down into the endgame tables ends in
    // their exact value (the selective search only: the classic one never
    // has tables).
    if (Pos.WhiteCount + Pos.BlackCount <= Strong.TablePieces) {
        std::int32_t score = 0;
        if (ProbeTables(ply, score)) return score;
    }

    // Beyond the last move list: the static score, shifted by the distance
    // so that a nearer win still counts for more.
    if (ply >= MaxSearchPly) {
        std::int32_t e = StaticScore();
        if (e < -MateBand) e += ply;
        if (e > MateBand) e -= ply;
        return e;
    }

    // Read once for the captures and, when there are none, the evaluation.
    const BoardMasks masks = CarriedMasks ? Strong.Masks[ply] : ReadMasks(Pos);
    assert(masks == ReadMasks(Pos));
    GenerateCaptures(Pos, *this, ply, masks);
    const int first = ply * MaxMovesPerPly + 1;
    const int last = MoveListEnd[ply];
    if (last < first) {
        std::int32_t e = StaticScore(masks);
        if (e == -WinScore) e = -WinScore + ply;
        if (e == WinScore) e = WinScore - ply;
        return e;
    }

    // Capturing is compulsory, so there is no standing pat: only the
    // captures' results count.
    std::int32_t best = -WinScore;
    const std::uint64_t key = Pos.HashKey;
    // The tables weigh a win against the draw rules' counters, so a capture
    // on the way to them advances the counters.
    const bool countDraws = Strong.TablePieces > 0 && Strong.RulesOn;
    for (int i = first; i <= last; ++i) {
        const tmove& m = MoveList[i];
        const bool kingMoved = (Pos.Board[m.From] & KingBit) != 0;
        const int mover = Pos.SideToMove;
        if constexpr (CarriedMasks) Strong.Masks[ply + 1] = MasksAfterMove(masks, mover, m);
        MakeMove(Pos, m);
        if (countDraws)
            Strong.Counters[ply + 1] = AdvanceDrawCounters(Strong.Counters[ply], Pos, mover, kingMoved, true, m.Promotes != 0);
        const std::int32_t v = -Quiesce<CarriedMasks>(-beta, -alpha, ply + 1);
        UnmakeMove(Pos, m);
        Pos.HashKey = key;
        if (Stopped()) return 0;
        if (v > best) best = v;
        if (v > alpha) alpha = v;
        if (alpha >= beta) break;
    }
    return best;
}

template std::int32_t Worker::Quiesce<false>(std::int32_t, std::int32_t, std::int32_t);
template std::int32_t Worker::Quiesce<true>(std::int32_t, std::int32_t, std::int32_t);

std::int32_t Worker::Search(std::int32_t alpha, std::int32_t beta, std::int32_t depth, std::int32_t ply,
                    std::int32_t carry, tline& line) {
    assert(alpha < beta);
    assert(ply >= 0 && ply <= MaxSearchPly);

    // 1. Out of depth, or out of move lists: the capture search takes over
    // (at the last ply it returns the static score).
    if (depth <= 0 || ply >= MaxSearchPly) return Quiesce(alpha, beta, ply);

    // The table is probed and filled under Pos.HashKey, so from here on it must be
    // the board's key. The capture search never probes and does not keep the
    // key, which is why the check comes after it.
    assert(Pos.HashKey == ComputeHashKey(Pos));

    // 2. Node count, clock and messages.
    if (ClockCheck()) return 0;

    // 3. The table's move for this position goes first among quiet moves.
    ProbeHash();

    std::int32_t best = -WinScore;
    std::uint8_t flag = HashFlagUpper;
    tmove bestMove;
    bestMove.From = 0;
    bestMove.To = 0;
    bestMove.CaptureCount = 0;

    // 4. The legal moves, ordered.
    GenerateMoves(ply);
    const int first = ply * MaxMovesPerPly + 1;
    const int last = MoveListEnd[ply];
    const int moveCount = last - first + 1;

    // 5. Forced lines grow: one or two replies earn a fraction of a ply,
    // carried down until a whole ply has been collected.
    if (moveCount == 1) carry += OneReplyExtension;
    if (moveCount == 2) carry += TwoRepliesExtension;
    if (carry >= WholePly) {
        ++depth;
        carry -= WholePly;
    }

    const std::uint64_t savedKey = Pos.HashKey;
    tline childLine;

    // Children that will probe the table get their entries fetched now, all
    // at once, so that the memory waits overlap instead of queueing.
    if (depth >= 2)
        for (int i = first; i <= last; ++i) table_->Prefetch(ChildKey(Pos, MoveList[i]));

    // 6. Principal-variation search: full window for the first move, a null
    // window for the rest, re-searched when one lands inside the bounds.
    for (int i = first; i <= last; ++i) {
        const tmove& m = MoveList[i];
        // A promotion is searched without losing a ply.
        const std::int32_t childDepth = m.Promotes ? depth : depth - 1;
        MakeMove(Pos, m);
        childLine.Count() = 0;
        std::int32_t v;
        if (best == -WinScore) {
            v = -Search(-beta, -alpha, childDepth, ply + 1, carry, childLine);
        } else {
            v = -Search(-alpha - 1, -alpha, childDepth, ply + 1, carry, childLine);
            if (!Stopped() && v > alpha && v < beta) {
                childLine.Count() = 0;
                v = -Search(-beta, -alpha, childDepth, ply + 1, carry, childLine);
            }
        }
        UnmakeMove(Pos, m);
        Pos.HashKey = savedKey;
        assert(Pos.HashKey == ComputeHashKey(Pos));
        if (Stopped()) return best;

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
        UpdateHistory(Pos, bestMove, static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(ply));

    // 8. No move at all loses; sooner is worse.
    if (moveCount == 0) best = ply - WinScore;

    // 9. Remember the best move, unless the result is a won or lost line,
    // whose score depends on the distance from the root.
    if (std::abs(best) < MateBand) {
        HashFrom = bestMove.From;
        HashTo = bestMove.To;
        HashScore = static_cast<std::int16_t>(best);
        HashDepth = static_cast<std::uint8_t>(depth);
        HashFlag = flag;
        StoreHash();
    }
    return best;
}

std::int32_t Worker::RootSearch(std::int32_t depth, tline& line) {
    const int rootMoves = MoveListEnd[0];
    // The whole iteration gets the carry that the first root move's capture
    // earns: a forced recapture deserves a longer look.
    const int firstCaptures = MoveList[1].CaptureCount;
    const std::int32_t carry = firstCaptures == 1   ? OneReplyExtension
                               : firstCaptures == 2 ? TwoRepliesExtension
                                                    : 0;

    const std::uint64_t savedKey = Pos.HashKey;
    std::int32_t best = -WinScore;
    tline childLine;
    for (int i = 1; i <= rootMoves; ++i) {
        const tmove& m = MoveList[i];
        MakeMove(Pos, m);
        childLine.Count() = 0;
        std::int32_t v;
        if (best == -WinScore) {
            v = -Search(-WinScore, WinScore, depth - 1, 1, carry, childLine);
        } else {
            v = -Search(-best - 1, -best, depth - 1, 1, carry, childLine);
            if (!Stopped() && v > best) {
                childLine.Count() = 0;
                v = -Search(-WinScore, -best, depth - 1, 1, carry, childLine);
            }
        }
        UnmakeMove(Pos, m);
        Pos.HashKey = savedKey;
        assert(Pos.HashKey == ComputeHashKey(Pos));
        if (Stopped()) return best;

        MoveScore[i] = v;
        if (v > best) {
            best = v;
            PrependToLine(line, childLine, m);
            ReportLine(depth, v, line);
        }
    }
    return best;
}

std::int32_t ComputeTimeBudget(std::uint8_t controlMode, std::int32_t clock) {
    if (controlMode == 2) return DepthControlBudget;
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(clock));
    return static_cast<std::int32_t>(magnitude / 20 - 200);
}

bool Worker::Think(tmove& result, const SearchOptions& options, StopFlag stop) {
    // A level is a way of the selective search alone.
    if (options.Kind == SearchKind::Selective || options.Level != 0) return ThinkStrong(result, options, stop);
    ClearHistory();
    rootInTables_ = false;
    Strong.Tables = nullptr;
    Strong.TablePieces = 0;
    StartThinking(options, stop);
    // The classic search has one evaluation, its own.
    trainedEval_ = false;
    LastReport.LineLength = 0;

    GenerateMoves(0);
    const int rootMoves = MoveListEnd[0];
    if (rootMoves == 0) {
        thinking_.store(false, std::memory_order_relaxed);
        return false;
    }
    if (rootMoves == 1) {
        result = MoveList[1];
        thinking_.store(false, std::memory_order_relaxed);
        return true;
    }

    ThinkStart = MonotonicNow();
    tline current;
    tline previous;
    current.Count() = 0;
    previous.Count() = 0;
    for (int depth = 1; depth <= options.MaxDepth; ++depth) {
        if (HelperIndex > 0 && HelperSkips(HelperIndex, depth)) continue;
        CopyLine(previous, current);
        current.Count() = 0;
        RootSearch(depth, current);
        ThinkTime = MillisecondsSince(ThinkStart);
        // An iteration that started after a third of the budget would most
        // likely be cut off before it could change the choice.
        if (ThinkTime > TimeBudget / 3 && !AnalysisMode && !options.WholeBudget) Stop();
        if (Stopped()) {
            if (current.Count() == 0) CopyLine(current, previous);
            break;
        }
        SortMoves(*this, 1, rootMoves);
    }

    // Stopped before the first root move was searched: nothing is known, and
    // the first move of the ordered list is as good a guess as any.
    result = current.Count() != 0 ? current.Root() : MoveList[1];
    thinking_.store(false, std::memory_order_relaxed);
    return true;
}

void Worker::ReportLine(std::int32_t depth, std::int32_t score, const tline& line) {
    ThinkTime = MillisecondsSince(ThinkStart);
    SearchReport& report = LastReport;
    report.Depth = depth;
    report.ElapsedMs = ThinkTime;
    report.Nodes = NodeCount;
    report.Score = score;
    report.InTables = rootInTables_;
    report.LineLength = line.Count();
    // The line is kept leaf first while it grows; the host gets it root first.
    for (int i = 0; i < report.LineLength; ++i) report.Line[i] = line.Move[line.Count() - i];
    host_->BestLineFound(report);
    host_->ProcessMessages();
}

}  // namespace korvel

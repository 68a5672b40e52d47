// The selective search: principal-variation alpha-beta driven by iterative
// deepening with aspiration windows, late-move reductions of quiet moves,
// a ProbCut-style test at non-PV nodes, a ply's extension where only one
// reply is legal or where the table's move is far better than every other
// (a singular extension), a bucketed table whose results cut the search off, and
// repetitions scored as draws. Within the endgame tables' piece count a node
// takes the tables' verdict and searches no further. Its capture search is
// its own: it carries the board's masks and the draw rules' counters on, and
// ends in the tables' verdict too. This file holds the tree below the
// root's iterations, which are in selective_think.cpp.
//
// No null move: zugzwang is common in draughts, and a side that passes is
// never what the board allows.
#include "search/selective_search.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/eval.h"
#include "engine/eval_features.h"
#include "engine/eval_rules.h"
#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/network.h"
#include "search/bucket_table.h"
#include "search/sort.h"
#include "search/think.h"
#include "tables/probe.h"

namespace korvel {

namespace {

// Ordering keys of quiet moves above any history count.
constexpr std::int32_t TableMoveKey = 1 << 30;
constexpr std::int32_t Killer1Key = (1 << 30) - 2;
constexpr std::int32_t Killer2Key = (1 << 30) - 3;

// ProbCut: a search this many plies shallower that clears beta (or falls
// under alpha) by the margin is trusted for the full depth.
constexpr std::int32_t ProbCutMinDepth = 5;
constexpr std::int32_t ProbCutReduction = 4;
constexpr std::int32_t ProbCutMargin = 90;

// Singular extension: a table move that held beta at nearly this depth, and
// without which a search this many plies shallower stays under its score by
// a margin that grows with the depth, is the only move and is searched a
// ply deeper.
constexpr std::int32_t SingularMinDepth = 6;
constexpr std::int32_t SingularReduction = 4;
constexpr std::int32_t SingularMarginPerPly = 2;

// Past this ply a forced reply is no longer extended, so that long forced
// lines cannot run the search to its ply limit.
constexpr int ExtensionPlyLimit = 60;

// The reduction of a quiet move by the node's depth and the move's place in
// the ordered list (counted from 0). Off the principal variation every move
// after the first is reduced, from the fifth on by two plies, and the last
// of a long list at depth by three; on it a ply from the fourth move on.
constexpr std::int32_t LateMoveReduction(std::int32_t depth, int index, bool pvNode) {
    if (depth < 2 || index < (pvNode ? 3 : 1)) return 0;
    if (pvNode) return 1;
    std::int32_t r = index >= 4 ? 2 : 1;
    if (depth >= 10 && index >= 10) ++r;
    return r;
}

// A won or lost score as the table keeps it: distance from the node, not
// from the root.
inline std::int16_t ToTable(std::int32_t score, int ply) {
    if (score >= MateBand) score += ply;
    if (score <= -MateBand) score -= ply;
    return static_cast<std::int16_t>(score);
}
inline std::int32_t FromTable(std::int32_t score, int ply) {
    if (score >= MateBand) return score - ply;
    if (score <= -MateBand) return score + ply;
    return score;
}

// The tables' verdict is kept in the table under a depth no search reaches,
// as the tables gave it: the draw rules are applied on every use, since the
// rules' counters differ from one path to the same position to another.
constexpr std::uint8_t TableEntryDepth = 255;

// A win the tables give that the rules' counters would end before it is
// played out is doubtful, not drawn: a king the winner gives to the lone
// king starts the counts again, and a defender that took such a win for a
// draw left the long diagonal and lost. It scores a small edge for the
// winner: above every sure draw, below a sure win and below the clear
// advantage of a position beyond the tables, so that the winner does not
// trade into it and the defender keeps to a sure draw when it has one.
constexpr std::int32_t DoubtfulWinScore = 60;

// A table's outcome at a node `ply` plies from the root: a win or a loss at
// its distance from the root, as a mate found by the search, so that the
// shortest win and the longest defence are preferred; 0 for a draw.
std::int32_t ScoreOfOutcome(const tables::Outcome& outcome, int ply) {
    if (outcome.verdict == tables::Verdict::Draw) return 0;
    constexpr int FarthestEnd = WinScore - MateBand;
    const int toEnd = ply + outcome.plies < FarthestEnd ? ply + outcome.plies : FarthestEnd;
    return outcome.verdict == tables::Verdict::Win ? WinScore - toEnd : toEnd - WinScore;
}

inline bool SameMove(const Move& m, std::uint8_t from, std::uint8_t to) { return m.From == from && m.To == to; }

}  // namespace

std::int32_t SelectiveSearch::NetworkStaticScore(const BoardMasks& masks, int ply) {
    const Position& pos = Core().Pos;
    std::int32_t score = 0;
    if (ScoreByRule(pos, masks, score)) return score;
    SelectiveState::NetworkCacheEntry& cached =
        state_.NetworkCache[pos.HashKey & (SelectiveState::NetworkCacheSize - 1)];
    const std::uint32_t check = static_cast<std::uint32_t>(pos.HashKey >> 32) | 1;
    if (cached.Check == check) return cached.Score;
    for (int next = state_.NetworkReady + 1; next <= ply; ++next)
        UpdateAccumulator(*network_, state_.NetworkSums[next - 1], state_.NetworkSums[next], state_.NetworkMoved[next],
                          *state_.NetworkMoves[next]);
    state_.NetworkReady = ply;
#ifndef NDEBUG
    NetworkAccumulator fresh;
    RefreshAccumulator(*network_, pos, fresh);
    assert(std::memcmp(&fresh, &state_.NetworkSums[ply], sizeof fresh) == 0);
#endif
    score = NetworkScore(*network_, state_.NetworkSums[ply], pos.SideToMove);
    cached = {check, score};
    return score;
}

inline std::int32_t SelectiveSearch::StaticScore(int ply) {
    if (eval_ == EvalKind::Network) return NetworkStaticScore(ReadMasks(Core().Pos), ply);
    return eval_ == EvalKind::Trained ? EvaluateTrained(Core().Pos) : Evaluate(Core().Pos);
}

inline std::int32_t SelectiveSearch::StaticScore(const BoardMasks& masks, int ply) {
    if (eval_ == EvalKind::Network) return NetworkStaticScore(masks, ply);
    return eval_ == EvalKind::Trained ? EvaluateTrained(Core().Pos, masks) : Evaluate(Core().Pos);
}

// Every node kind steps into its children here, so that the path, the
// masks and the draw rules' counters are carried the same way everywhere.
template <SelectiveSearch::Into child>
inline void SelectiveSearch::PlayOnPath(int ply, const BoardMasks& masks, const Move& m) {
    SearchCore& core = Core();
    const bool kingMoved = (core.Pos.Board[m.From] & KingBit) != 0;
    // Only a king's quiet move keeps the positions before it within reach
    // of a repetition.
    if constexpr (child == Into::Tree)
        state_.PathReversible[state_.GamePathLength + ply + 1] = m.CaptureCount == 0 && kingMoved;
    const int mover = core.Pos.SideToMove;
    state_.Masks[ply + 1] = MasksAfterMove(masks, mover, m);
    if (eval_ == EvalKind::Network) {
        state_.NetworkMoves[ply + 1] = &m;
        state_.NetworkMoved[ply + 1] = core.Pos.Board[m.From];
        if (state_.NetworkReady > ply) state_.NetworkReady = ply;
    }
    MakeMove(core.Pos, m);
    if (child == Into::Tree ? state_.RulesOn : state_.CountsInCaptures)
        state_.Counters[ply + 1] =
            AdvanceDrawCounters(state_.Counters[ply], core.Pos, mover, kingMoved, m.CaptureCount != 0, m.Promotes != 0);
}

// UnmakeMove leaves the key as the child had it: the node's own, saved
// before its moves, is put back.
inline void SelectiveSearch::TakeBackOnPath(const Move& m, std::uint64_t key) {
    SearchCore& core = Core();
    UnmakeMove(core.Pos, m);
    core.Pos.HashKey = key;
}

void SelectiveSearch::OrderMoves(int ply, std::uint8_t tableFrom, std::uint8_t tableTo) {
    SearchCore& core = Core();
    const int first = ply * MaxMovesPerPly + 1;
    const int last = core.MoveListEnd[ply];
    if (core.MoveList[first].CaptureCount != 0) {
        // Captures: the table's move, then more pieces taken first.
        for (int i = first; i <= last; ++i)
            core.MoveScore[i] =
                SameMove(core.MoveList[i], tableFrom, tableTo) ? TableMoveKey : 100 * core.MoveList[i].CaptureCount;
    } else {
        const KillerPair* killers = state_.Killers[ply];
        const auto& history = state_.History[core.Pos.SideToMove];
        const bool ordering = Uses(PartOrdering);
        for (int i = first; i <= last; ++i) {
            const Move& m = core.MoveList[i];
            if (SameMove(m, tableFrom, tableTo))
                core.MoveScore[i] = TableMoveKey;
            else if (!ordering)
                core.MoveScore[i] = QuietMoveKey(0, m.Promotes != 0, LowestSortKey);
            else if (SameMove(m, killers[0].From, killers[0].To))
                core.MoveScore[i] = Killer1Key;
            else if (SameMove(m, killers[1].From, killers[1].To))
                core.MoveScore[i] = Killer2Key;
            else
                core.MoveScore[i] = QuietMoveKey(history[m.From][m.To], m.Promotes != 0, LowestSortKey);
        }
    }
}

bool SelectiveSearch::RepeatsOnPath(int ply) const {
    // Only positions joined to this one by reversible moves alone can be
    // the same; they alternate sides, so every second one is compared.
    const int here = state_.GamePathLength + ply;
    const std::uint64_t key = state_.PathKeys[here];
    for (int p = here; p >= 2 && state_.PathReversible[p] && state_.PathReversible[p - 1]; p -= 2)
        if (state_.PathKeys[p - 2] == key) return true;
    return false;
}

bool SelectiveSearch::ProbeTables(int ply, std::int32_t& score) {
    SearchCore& core = Core();
    BucketTable& table = *table_;
    BucketEntry entry{0, 0, 0, 0, 0};
    if (table.Probe(core.Pos.HashKey, entry) && entry.Depth == TableEntryDepth && entry.Bound == BoundExact) {
        score = FromTable(entry.Score, ply);
    } else {
        const std::optional<tables::Outcome> outcome = state_.Tables->Probe(tables::AbsoluteOf(core.Pos));
        // A table found damaged: the search goes on without it, and a root
        // within the tables is no longer settled by its first iteration.
        if (!outcome) {
            rootInTables_ = false;
            return false;
        }
        score = ScoreOfOutcome(*outcome, ply);
        table.Store(core.Pos.HashKey, BucketEntry{ToTable(score, ply), TableEntryDepth, BoundExact, 0, 0});
    }
    if (score != 0 && state_.RulesOn) {
        const int plies = WinScore - std::abs(score) - ply;
        if (RulesDrawBeforeTableWin(state_.Counters[ply], core.Pos, plies, score > 0))
            score = score > 0 ? DoubtfulWinScore : -DoubtfulWinScore;
    }
    return true;
}

void SelectiveSearch::RewardQuietMove(int ply, const Move& best, int first, int tried, std::int32_t depth) {
    SearchCore& core = Core();
    KillerPair* killers = state_.Killers[ply];
    if (!SameMove(best, killers[0].From, killers[0].To)) {
        killers[1] = killers[0];
        killers[0] = {best.From, best.To};
    }
    auto& history = state_.History[core.Pos.SideToMove];
    const std::int32_t bonus = depth * depth;
    history[best.From][best.To] += bonus;
    // The quiet moves tried before it failed to cut off.
    for (int i = first; i < tried; ++i) {
        const Move& m = core.MoveList[i];
        if (m.CaptureCount == 0 && !SameMove(m, best.From, best.To))
            history[m.From][m.To] = LoweredHistory(history[m.From][m.To], bonus);
    }
    if (history[best.From][best.To] >= HistoryCeiling)
        for (auto& row : history)
            for (std::int32_t& x : row) x /= 2;
}

std::int32_t SelectiveSearch::Quiesce(std::int32_t alpha, std::int32_t beta, std::int32_t ply) {
    assert(alpha < beta);
    assert(ply >= 0 && ply <= MaxSearchPly);
    SearchCore& core = Core();
    if (core.ClockCheck()) return 0;

    // A capture that takes the board down into the endgame tables ends in
    // their exact value.
    if (core.Pos.WhiteCount + core.Pos.BlackCount <= state_.TablePieces) {
        std::int32_t score = 0;
        if (ProbeTables(ply, score)) return score;
    }

    // Beyond the last move list: the static score, shifted by the distance
    // so that a nearer win still counts for more.
    if (ply >= MaxSearchPly) {
        std::int32_t e = StaticScore(ply);
        if (e < -MateBand) e += ply;
        if (e > MateBand) e -= ply;
        return e;
    }

    // Read once for the captures and, when there are none, the evaluation.
    const BoardMasks masks = state_.Masks[ply];
    assert(masks == ReadMasks(core.Pos));
    GenerateCaptures(core.Pos, core, ply, masks);
    const int first = ply * MaxMovesPerPly + 1;
    const int last = core.MoveListEnd[ply];
    if (last < first) {
        std::int32_t e = StaticScore(masks, ply);
        if (e == -WinScore) e = -WinScore + ply;
        if (e == WinScore) e = WinScore - ply;
        return e;
    }

    // Capturing is compulsory, so there is no standing pat: only the
    // captures' results count.
    std::int32_t best = -WinScore;
    const std::uint64_t key = core.Pos.HashKey;
    for (int i = first; i <= last; ++i) {
        const Move& m = core.MoveList[i];
        PlayOnPath<Into::Captures>(ply, masks, m);
        const std::int32_t v = -Quiesce(-beta, -alpha, ply + 1);
        TakeBackOnPath(m, key);
        if (core.Stopped()) return 0;
        if (v > best) best = v;
        if (v > alpha) alpha = v;
        if (alpha >= beta) break;
    }
    return best;
}

std::int32_t SelectiveSearch::Search(std::int32_t alpha, std::int32_t beta, std::int32_t depth, std::int32_t ply,
                                     bool pvNode, Line& line) {
    SearchCore& core = Core();
    assert(alpha < beta);
    assert(ply > 0 && ply <= MaxSearchPly);
    line.Length = 0;

    state_.PathKeys[state_.GamePathLength + ply] = core.Pos.HashKey;
    if (state_.RulesOn && (RepeatsOnPath(ply) || DrawnByCounters(state_.Counters[ply], core.Pos))) return 0;

    // Within the tables, captures pending or not: they hold the exact value.
    if (core.Pos.WhiteCount + core.Pos.BlackCount <= state_.TablePieces) {
        if (core.ClockCheck()) return 0;
        std::int32_t score = 0;
        if (ProbeTables(ply, score)) return score;
    }

    if (depth <= 0 || ply >= MaxSearchPly) {
        const std::uint64_t key = core.Pos.HashKey;
        const std::int32_t v = Quiesce(alpha, beta, ply);
        core.Pos.HashKey = key;
        return v;
    }
    assert(core.Pos.HashKey == ComputeHashKey(core.Pos));
    if (core.ClockCheck()) return 0;

    // A win cannot come sooner than the next ply, nor a loss: bounds that
    // cut off lines longer than a mate already found.
    if (Uses(PartMateBounds)) {
        if (alpha < ply - WinScore) alpha = ply - WinScore;
        if (beta > WinScore - ply - 1) beta = WinScore - ply - 1;
        if (alpha >= beta) return alpha;
    }

    BucketTable& table = *table_;
    BucketEntry entry{0, 0, 0, 0, 0};
    // A node that leaves a move out is not the node the table holds.
    KillerPair& excluded = state_.Excluded[ply];
    const bool excluding = excluded.From != 0;
    const bool found = table.Probe(core.Pos.HashKey, entry) && !excluding;
    if (found && !pvNode && entry.Depth >= depth) {
        const std::int32_t v = FromTable(entry.Score, ply);
        if ((entry.Bound & BoundLower) && v >= beta) return v;
        if ((entry.Bound & BoundUpper) && v <= alpha) return v;
    }

    Line childLine;

    // ProbCut: a shallow search of this very node that clears the bounds by
    // a margin stands for the full one.
    if (!pvNode && depth >= ProbCutMinDepth && std::abs(beta) < MateBand && std::abs(alpha) < MateBand &&
        Uses(PartProbCut)) {
        const std::int32_t high = beta + ProbCutMargin;
        std::int32_t v = Search(high - 1, high, depth - ProbCutReduction, ply, false, childLine);
        if (core.Stopped()) return 0;
        if (v >= high) return beta;
        const std::int32_t low = alpha - ProbCutMargin;
        v = Search(low, low + 1, depth - ProbCutReduction, ply, false, childLine);
        if (core.Stopped()) return 0;
        if (v <= low) return alpha;
    }

    // Before this node's moves are listed: the test searches this very node,
    // whose moves take the same ply's list.
    bool singular = false;
    if (found && depth >= SingularMinDepth && entry.From != 0 && (entry.Bound & BoundLower) &&
        entry.Depth + SingularReduction >= depth && entry.Depth != TableEntryDepth && Uses(PartSingular)) {
        const std::int32_t ttScore = FromTable(entry.Score, ply);
        if (std::abs(ttScore) < MateBand) {
            const std::int32_t bound = ttScore - SingularMarginPerPly * depth;
            excluded = {entry.From, entry.To};
            const std::int32_t v = Search(bound - 1, bound, depth - SingularReduction, ply, false, childLine);
            excluded = {0, 0};
            if (core.Stopped()) return 0;
            singular = v < bound;
        }
    }

    const BoardMasks masks = state_.Masks[ply];
    assert(masks == ReadMasks(core.Pos));
    GenerateCaptures(core.Pos, core, ply, masks);
    if (core.MoveListEnd[ply] == ply * MaxMovesPerPly) GenerateQuiet(core.Pos, core, ply, masks);
    const int first = ply * MaxMovesPerPly + 1;
    const int last = core.MoveListEnd[ply];
    if (last < first) return ply - WinScore;
    OrderMoves(ply, found ? entry.From : 0, found ? entry.To : 0);

    // One legal reply: the line is forced and costs no depth.
    const bool extends = Uses(PartExtensions);
    const std::int32_t extension = (extends && last == first && ply < ExtensionPlyLimit) ? 1 : 0;

    const std::uint64_t savedKey = core.Pos.HashKey;
    const std::int32_t alphaAtEntry = alpha;
    std::int32_t best = -WinScore;
    Move bestMove{};

    if (depth >= 2)
        for (int i = first; i <= last; ++i) table.Prefetch(ChildKey(core.Pos, core.MoveList[i]));

    for (int i = first; i <= last; ++i) {
        // Most nodes that cut off do so at their first move: it alone is
        // looked for, and the rest sorted only when it did not.
        if (i == first)
            BringBestForward(core, i, last);
        else if (i == first + 1)
            SortMoves(core, i, last);
        const Move& m = core.MoveList[i];
        if (excluding && SameMove(m, excluded.From, excluded.To)) continue;
        const bool quiet = m.CaptureCount == 0 && !m.Promotes;
        // A promotion, like a forced reply, is searched without losing a ply.
        std::int32_t newDepth = depth - 1 + (m.Promotes && extends ? 1 : extension);
        if (singular && newDepth < depth && SameMove(m, entry.From, entry.To)) ++newDepth;
        PlayOnPath<Into::Tree>(ply, masks, m);
        std::int32_t v;
        if (i == first) {
            v = -Search(-beta, -alpha, newDepth, ply + 1, pvNode, childLine);
        } else {
            std::int32_t reduction = 0;
            if (quiet && core.MoveScore[i] < Killer2Key && Uses(PartReductions)) {
                reduction = LateMoveReduction(depth, i - first, pvNode);
                if (reduction >= newDepth) reduction = newDepth - 1;
                if (reduction < 0) reduction = 0;
            }
            v = -Search(-alpha - 1, -alpha, newDepth - reduction, ply + 1, false, childLine);
            if (reduction > 0 && v > alpha && !core.Stopped())
                v = -Search(-alpha - 1, -alpha, newDepth, ply + 1, false, childLine);
            if (pvNode && v > alpha && v < beta && !core.Stopped())
                v = -Search(-beta, -alpha, newDepth, ply + 1, true, childLine);
        }
        TakeBackOnPath(m, savedKey);
        if (core.Stopped()) return best > -WinScore ? best : 0;

        if (v > best) {
            best = v;
            bestMove = m;
            if (v > alpha) {
                alpha = v;
                if (pvNode) PrependToLine(line, childLine, m);
                if (v >= beta) {
                    if (quiet) RewardQuietMove(ply, m, first, i, depth);
                    break;
                }
            }
        }
    }

    // Searched without a move, the node is not the one the table holds; with
    // only that move it has nothing to say.
    if (excluding) return best == -WinScore ? alphaAtEntry : best;
    const std::uint8_t bound = best >= beta ? BoundLower : best > alphaAtEntry ? BoundExact : BoundUpper;
    table.Store(core.Pos.HashKey, BucketEntry{ToTable(best, ply), static_cast<std::uint8_t>(depth > 255 ? 255 : depth),
                                              bound, bestMove.From, bestMove.To});
    return best;
}

std::int32_t SelectiveSearch::Root(std::int32_t alpha, std::int32_t beta, std::int32_t depth, Line& line) {
    SearchCore& core = Core();
    const int rootMoves = core.MoveListEnd[0];
    const std::uint64_t savedKey = core.Pos.HashKey;
    std::int32_t best = -WinScore;
    int bestIndex = 0;
    Line childLine;
    for (int i = 1; i <= rootMoves; ++i) {
        const Move& m = core.MoveList[i];
        const std::int32_t newDepth = depth - 1 + (m.Promotes && Uses(PartExtensions) ? 1 : 0);
        PlayOnPath<Into::Tree>(0, state_.Masks[0], m);
        std::int32_t v;
        if (i == 1) {
            v = -Search(-beta, -alpha, newDepth, 1, true, childLine);
        } else {
            v = -Search(-alpha - 1, -alpha, newDepth, 1, false, childLine);
            if (v > alpha && v < beta && !core.Stopped()) v = -Search(-beta, -alpha, newDepth, 1, true, childLine);
        }
        TakeBackOnPath(m, savedKey);
        if (core.Stopped()) break;
        if (v > best) {
            best = v;
            bestIndex = i;
            if (v > alpha) {
                alpha = v;
                line.Length = 0;
                PrependToLine(line, childLine, m);
                core.ReportLine(depth, v, line, rootInTables_);
                if (v >= beta) break;
            }
        }
    }
    // The best move leads the next iteration; the others keep their order.
    if (bestIndex > 1) {
        const Move lifted = core.MoveList[bestIndex];
        for (int i = bestIndex; i > 1; --i) core.MoveList[i] = core.MoveList[i - 1];
        core.MoveList[1] = lifted;
    }
    return best;
}

std::int32_t SelectiveSearch::RootWithCandidates(std::int32_t depth, int wanted, RootCandidates& candidates, Line& line,
                                                 bool reportEachBest) {
    SearchCore& core = Core();
    const int rootMoves = core.MoveListEnd[0];
    const std::uint64_t savedKey = core.Pos.HashKey;
    if (wanted > RootCandidates::Most) wanted = RootCandidates::Most;
    if (wanted > rootMoves) wanted = rootMoves;
    candidates.Count = 0;
    std::int32_t best = -WinScore;
    Line childLine;
    for (int i = 1; i <= rootMoves; ++i) {
        const Move& m = core.MoveList[i];
        const std::int32_t newDepth = depth - 1 + (m.Promotes && Uses(PartExtensions) ? 1 : 0);
        PlayOnPath<Into::Tree>(0, state_.Masks[0], m);
        // The weakest candidate so far bounds the rest: a move that cannot
        // beat it is no candidate and needs no exact score.
        const bool full = candidates.Count == wanted;
        const std::int32_t alpha = full ? candidates.Score[wanted - 1] : -WinScore;
        std::int32_t v;
        if (!full) {
            v = -Search(-WinScore, WinScore, newDepth, 1, true, childLine);
        } else {
            v = -Search(-alpha - 1, -alpha, newDepth, 1, false, childLine);
            if (v > alpha && !core.Stopped()) v = -Search(-WinScore, -alpha, newDepth, 1, true, childLine);
        }
        TakeBackOnPath(m, savedKey);
        if (core.Stopped()) break;
        if (!full || v > alpha) {
            int at = full ? wanted - 1 : candidates.Count++;
            for (; at > 0 && candidates.Score[at - 1] < v; --at) {
                candidates.Score[at] = candidates.Score[at - 1];
                candidates.RootIndex[at] = candidates.RootIndex[at - 1];
                CopyLine(candidates.Lines[at], candidates.Lines[at - 1]);
            }
            candidates.Score[at] = v;
            candidates.RootIndex[at] = i;
            candidates.Lines[at].Length = 0;
            PrependToLine(candidates.Lines[at], childLine, m);
        }
        if (v > best) {
            best = v;
            line.Length = 0;
            PrependToLine(line, childLine, m);
            if (reportEachBest) core.ReportLine(depth, v, line, rootInTables_);
        }
    }
    // The candidates lead the next iteration, best first; the others keep
    // their order.
    Move reordered[MaxMovesPerPly];
    bool lifted[MaxMovesPerPly + 1] = {};
    int n = 0;
    for (int k = 0; k < candidates.Count; ++k) {
        reordered[n++] = core.MoveList[candidates.RootIndex[k]];
        lifted[candidates.RootIndex[k]] = true;
    }
    for (int i = 1; i <= rootMoves; ++i)
        if (!lifted[i]) reordered[n++] = core.MoveList[i];
    for (int i = 0; i < n; ++i) core.MoveList[i + 1] = reordered[i];
    return best;
}

}  // namespace korvel

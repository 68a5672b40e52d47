// The selective search: principal-variation alpha-beta driven by iterative
// deepening with aspiration windows, late-move reductions, ProbCut,
// extensions of forced replies and of a singular table move, a bucketed
// table, repetitions and the draw rules seen inside the tree, and the
// endgame tables' verdict within their piece count. A level chooses among
// its best few root moves. It owns its table (shared with other Workers
// unless given one, search/bucket_table.h), its killers, history and path
// (search/selective_state.h), and searches on the core of the Worker it is
// part of (search/search_core.h, search/think.h).
#pragma once

#include <cstdint>

#include "engine/position.h"
#include "search/bucket_table.h"
#include "search/options.h"
#include "search/search_core.h"
#include "search/selective_state.h"

namespace korvel {

// The best few root moves of an iteration with their exact scores and
// lines, best first, for a level to choose among (search/level_choice.h) or
// an analysis of several lines to show.
struct RootCandidates {
    static constexpr int Most = MaxLines;
    int Count = 0;
    std::int32_t Score[Most];
    int RootIndex[Most];  // where the move stood in the iteration's root list
    Line Lines[Most];
};

class SelectiveSearch {
public:
    SelectiveSearch() = default;
    SelectiveSearch(const SelectiveSearch&) = delete;
    SelectiveSearch& operator=(const SelectiveSearch&) = delete;

    // Worker::Think for SearchKind::Selective and for every level.
    bool Think(Move& result, const SearchOptions& options, SearchCore::StopFlag stop);
    // nullptr: the process's shared table.
    void SetTable(BucketTable* table) { table_ = table; }

private:
    // The core of the Worker this search is part of (search/think.h).
    SearchCore& Core();
    const SearchCore& Core() const;

    // The search from the root (search/selective_think.cpp).

    // The game's positions since its last irreversible move, the draw
    // rules' counters and the tables, set up for the root.
    void StartOnPath(const SearchOptions& options);
    // Takes m out of the root's moves, the others keeping their order.
    void LeaveOutRootMove(const Move& m);
    // The iterations up to options.MaxDepth, or until the limits or the
    // tables end them; the line to play is left in chosen. wanted: the
    // candidates each iteration scores exactly; lines: whether they are an
    // analysis's lines, all reported once their iteration is complete.
    void Iterate(const SearchOptions& options, int wanted, bool lines, Line& chosen);
    // Hands the host the lines of a complete iteration, best first.
    void ReportLines(std::int32_t depth, const RootCandidates& candidates);
    // One iteration at full strength, in an aspiration window around the
    // last iteration's score, widened until the score falls inside it.
    // Returns the score (the last one when the search stops).
    std::int32_t IterateInWindow(std::int32_t depth, std::int32_t score, Line& current, Line& chosen);
    // A level's move among the candidates of its last complete iteration
    // (depth): the best, or another one shown in one more report.
    Move ChooseAtLevel(const SearchOptions& options, const RootCandidates& candidates, std::int32_t depth);

    // The tree (search/selective_search.cpp).

    std::int32_t Search(std::int32_t alpha, std::int32_t beta, std::int32_t depth, std::int32_t ply, bool pvNode,
                        Line& line);
    // The capture search, which takes the board's masks from the state and
    // carries them on, and ends in the endgame tables' value within them.
    std::int32_t Quiesce(std::int32_t alpha, std::int32_t beta, std::int32_t ply);
    std::int32_t Root(std::int32_t alpha, std::int32_t beta, std::int32_t depth, Line& line);
    // The root of a level's search: exact scores for the best `wanted` root
    // moves (the others only shown to be no better), kept in candidates.
    // reportEachBest: each new best line goes to the host as it is found.
    std::int32_t RootWithCandidates(std::int32_t depth, int wanted, RootCandidates& candidates, Line& line,
                                    bool reportEachBest);

    // Where a step leads: into a node of the tree, which looks for
    // repetitions on the path and applies the draw rules, or into the
    // capture search, which looks for none (a capture is never reversible)
    // and counts the draw rules only to weigh the endgame tables' wins.
    enum class Into : std::uint8_t { Tree, Captures };
    // The step from a node at ply, whose board's masks are masks, into its
    // child by m, for every node kind: the path's reversibility, the masks
    // after the move, the move itself and the draw rules' counters, as the
    // child needs them. TakeBackOnPath undoes it, key being the node's key
    // before the move.
    template <Into child>
    void PlayOnPath(int ply, const BoardMasks& masks, const Move& m);
    void TakeBackOnPath(const Move& m, std::uint64_t key);

    // The sort keys of a ply's moves, table move first; the node puts its
    // moves in that order as it searches them.
    void OrderMoves(int ply, std::uint8_t tableFrom, std::uint8_t tableTo);
    bool RepeatsOnPath(int ply) const;
    // The score of the node from the endgame tables, the draw rules applied,
    // when they hold it.
    bool ProbeTables(int ply, std::int32_t& score);
    void RewardQuietMove(int ply, const Move& best, int first, int tried, std::int32_t depth);

    // The static score of the core's position (at ply) for the side to
    // move, by the evaluation this search was asked for.
    std::int32_t StaticScore(int ply);
    // The same with the position's masks already read.
    std::int32_t StaticScore(const BoardMasks& masks, int ply);
    // The network's score at ply, its sums brought up to date first.
    std::int32_t NetworkStaticScore(const BoardMasks& masks, int ply);
    bool Uses(SearchPart part) const { return (leftOut_ & part) == 0; }

    BucketTable* table_ = nullptr;
    SelectiveState state_;
    // A level's candidates: of the iteration running, of the last complete
    // one, and that one's depth.
    RootCandidates searching_;
    RootCandidates completed_;
    std::int32_t completedDepth_ = 0;
    EvalKind eval_ = EvalKind::Trained;
    const NetworkWeights* network_ = nullptr;
    bool rootInTables_ = false;
    // SearchOptions::LeftOut.
    std::uint16_t leftOut_ = 0;
};

}  // namespace korvel

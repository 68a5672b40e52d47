// What a search is asked to do: its limits and its choices, in one struct,
// so that every caller (the game, the tools, a match, a protocol) asks the
// same way and a new kind of search slots in beside the classic one.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvel::tables {
class TableSet;
}

namespace korvel {

struct GamePath;
struct Move;

// Which search runs. Classic is the principal-variation alpha-beta with
// capture search whose node counts are bench's signature. Selective is the
// selective search (search/selective_search.h): reductions, pruning, a
// bucketed table and repetitions seen inside the search. The tools, the Hub
// and match call it "strong", the name scripts and saved commands use.
enum class SearchKind : std::uint8_t { Classic, Selective };

// Which static evaluation the selective search scores its leaves with: the
// network trained on the search's own scores (engine/network.h, the
// default), the weights fitted to game results (engine/eval_features.h) or
// the classic hand-set one. The classic search always uses the classic
// evaluation; a level always the trained one, whose ladder was measured with
// it (docs/levels.md), unless told the classic one.
enum class EvalKind : std::uint8_t { Classic, Trained, Network };

// The evaluation a name on the command line, to the Hub or in a match's
// keys asks for: "trained", "network" or "classic"; nothing for any other.
constexpr std::optional<EvalKind> EvalKindNamed(std::string_view name) {
    if (name == "trained") return EvalKind::Trained;
    if (name == "network") return EvalKind::Network;
    if (name == "classic") return EvalKind::Classic;
    return std::nullopt;
}

constexpr const char* EvalKindName(EvalKind kind) {
    return kind == EvalKind::Trained ? "trained" : kind == EvalKind::Network ? "network" : "classic";
}

// The names EvalKindNamed knows, for messages.
constexpr const char* EvalKindNames = "trained, network or classic";

// Parts of the selective search, one bit each, that a match may leave out
// to measure what each is worth (SearchOptions::LeftOut).
enum SearchPart : std::uint16_t {
    PartAspiration = 1 << 0,  // aspiration windows around the last score
    PartReductions = 1 << 1,  // late-move reductions of quiet moves
    PartProbCut = 1 << 2,     // the ProbCut test at non-PV nodes
    PartExtensions = 1 << 3,  // a forced reply or a crowning costs no ply
    PartAgeing = 1 << 4,      // earlier searches' table entries give way first
    PartOrdering = 1 << 5,    // killers and history order the quiet moves
    PartMateBounds = 1 << 6,  // a mate found bounds the lines searched after it
    PartDrawRules = 1 << 7,   // repetitions and the draw rules seen inside the search
    PartSingular = 1 << 8,    // a table move far better than every other is searched a ply deeper
};

// The time budget under depth control: far beyond any game, so only the
// depth ends such a search.
constexpr std::int32_t DepthControlBudget = 30'720'000;

// The search a name given on the command line, to the Hub or in a match's
// keys asks for: "selective", "strong" (its name in scripts and saved match
// commands) or "classic"; nothing for any other name.
constexpr std::optional<SearchKind> SearchKindNamed(std::string_view name) {
    if (name == "selective" || name == "strong") return SearchKind::Selective;
    if (name == "classic") return SearchKind::Classic;
    return std::nullopt;
}

struct SearchOptions {
    SearchKind Kind = SearchKind::Selective;
    // The selective search's evaluation; the classic search ignores it, and
    // a level plays Network as Trained.
    EvalKind Eval = EvalKind::Network;
    // Search threads on the same root (a thread pool reads it; a single
    // Worker always searches alone).
    int Threads = 1;
    // The last iteration, in plies (1..99).
    int MaxDepth = 99;
    // Milliseconds the search may take: it stops when they are spent, and
    // begins no iteration after a third of them.
    std::int32_t TimeBudgetMs = DepthControlBudget;
    // The time budget is a fixed time for this move (a match's or a
    // protocol's move time), not a share of a clock: the search uses all of
    // it instead of beginning no iteration after a third.
    bool WholeBudget = false;
    // Nodes the search may take; 0 for no limit.
    std::int64_t MaxNodes = 0;
    // Analysis: the time budget does not stop the search, only MaxDepth,
    // MaxNodes or Stop do.
    bool Analysis = false;
    // The game before the root, for repetitions and the draw rules (the
    // selective search reads it); nullptr: nothing before the root, the
    // rules on. Must outlive the search.
    const GamePath* Game = nullptr;
    // A playing level (search/levels.h): 1..MaxLevel search within the
    // level's node budget (and the limits above) on one thread, with the
    // selective search, and choose among the best few root moves; 0 plays at
    // full strength.
    int Level = 0;
    // Where a level's choice draws its luck from: the same seed, position and
    // search choose the same move.
    std::uint64_t LevelSeed = 0;
    // A root move the selective search leaves out, so that its score is
    // that of the best of the others (an analysis asking whether the move
    // played was the only good one); nullptr: none. The classic search
    // ignores it. Must outlive the search.
    const Move* ExcludedRootMove = nullptr;
    // The endgame tables the selective search probes at every node within
    // their piece count; nullptr: none (the classic search never probes).
    // Loaded once by whoever runs the search; must outlive it.
    const tables::TableSet* Tables = nullptr;
    // SearchPart bits the selective search leaves out (0: it searches with
    // all of them, as it always does outside a measuring match).
    std::uint16_t LeftOut = 0;
    // Best lines an analysis shows (1..MaxLines), each with its exact score,
    // best first. Only the selective search at full strength (Level 0)
    // honours it; only an analysis sets it (the Hub's go analyze, the CLI's
    // go --lines), as the lines cost strength: a game's search plays from one.
    int Lines = 1;
};

// The most lines an analysis shows side by side.
constexpr int MaxLines = 5;

// The time budget for a move from the clock of the side to move (ms): a
// twentieth of it, less 200 ms, under time control (controlMode 1); under
// depth control (2) DepthControlBudget. The classic search's rule.
std::int32_t ComputeTimeBudget(std::uint8_t controlMode, std::int32_t clock);

// The least the selective search thinks under time control: what it has on
// a clock at or past zero, however far past, and on a clock nearly spent.
constexpr std::int32_t OverdrawnClockBudgetMs = 100;

// The time budget of a move for the search of this kind: the classic
// search's rule above, the selective search's the same share of the clock
// but never less than OverdrawnClockBudgetMs.
std::int32_t ComputeTimeBudget(SearchKind kind, std::uint8_t controlMode, std::int32_t clock);

}  // namespace korvel

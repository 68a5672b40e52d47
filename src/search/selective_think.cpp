// The selective search from the root: the game's path set up, the
// iterations with their aspiration windows, and a level's choice among the
// best few moves. The tree below the root is in selective_search.cpp.
#include <cstdlib>
#include <cstring>

#include "engine/generator.h"
#include "engine/move.h"
#include "engine/network.h"
#include "search/helper_skips.h"
#include "search/level_choice.h"
#include "search/levels.h"
#include "search/selective_search.h"

#include "search/monotonic_clock.h"
#include "search/sort.h"
#include "search/think.h"
#include "tables/probe.h"

namespace korvel {

namespace {

constexpr std::int32_t AspirationWindow = 25;
constexpr std::int32_t AspirationMinDepth = 4;

}  // namespace

bool SelectiveSearch::Think(Move& result, const SearchOptions& options, SearchCore::StopFlag stop) {
    SearchCore& core = Core();
    Position& pos = core.Pos;
    if (!table_) table_ = &SharedBucketTable();
    // A level searches within its node budget as well as the game's limits.
    const LevelSetting& level = LevelSettingOf(options.Level);
    SearchOptions limits = options;
    if (level.Nodes > 0 && (limits.MaxNodes == 0 || limits.MaxNodes > level.Nodes)) limits.MaxNodes = level.Nodes;
    core.StartThinking(limits, stop);
    // The levels' strength was measured with the trained evaluation: the
    // network would move every level up the ladder.
    eval_ = options.Level != 0 && options.Eval == EvalKind::Network ? EvalKind::Trained : options.Eval;
    if (eval_ == EvalKind::Network) {
        network_ = &BuiltInNetwork();
        RefreshAccumulator(*network_, pos, state_.NetworkSums[0]);
        state_.NetworkReady = 0;
        std::memset(state_.NetworkCache, 0, sizeof state_.NetworkCache);
    }
    leftOut_ = options.LeftOut;
    core.LastReport.LineLength = 0;
    std::memset(state_.Killers, 0, sizeof state_.Killers);
    std::memset(state_.History, 0, sizeof state_.History);
    std::memset(state_.Excluded, 0, sizeof state_.Excluded);
    StartOnPath(options);

    GenerateCaptures(pos, core, 0);
    if (core.MoveListEnd[0] == 0) GenerateQuiet(pos, core, 0);
    if (options.ExcludedRootMove) LeaveOutRootMove(*options.ExcludedRootMove);
    const int rootMoves = core.MoveListEnd[0];
    // A lone move needs no search, unless its score is what was asked for.
    if (rootMoves == 0 || (rootMoves == 1 && !options.ExcludedRootMove)) {
        if (rootMoves == 1) result = core.MoveList[1];
        core.EndThinking();
        return rootMoves == 1;
    }
    BucketEntry entry{0, 0, 0, 0, 0};
    const bool found = table_->Probe(pos.HashKey, entry);
    OrderMoves(0, found ? entry.From : 0, found ? entry.To : 0);
    SortMoves(core, 1, rootMoves);
    // One search of the pool is one age of the table, however many threads.
    if (core.HelperIndex == 0 && Uses(PartAgeing)) table_->NewSearch();
    // A forced capture is played as the search finds it best, at any level.
    int wanted = core.MoveList[1].CaptureCount == 0 ? level.Candidates : 1;
    // Several lines are an analysis's at full strength; a level plays from
    // its own candidates.
    const bool lines = options.Level == 0 && options.Lines > 1;
    if (lines) wanted = options.Lines < MaxLines ? options.Lines : MaxLines;

    Line chosen;
    Iterate(options, wanted, lines, chosen);

    result = chosen.Length != 0 ? chosen.Root() : core.MoveList[1];
    if (completed_.Count > 1 && !lines) result = ChooseAtLevel(options, completed_, completedDepth_);
    core.EndThinking();
    return true;
}

void SelectiveSearch::StartOnPath(const SearchOptions& options) {
    const Position& pos = Core().Pos;
    // The game's positions since its last irreversible move come first on
    // the path, all joined by reversible moves, the root's included.
    const GamePath* game = options.Game;
    const int length = game ? (game->Length < MaxGamePathLength ? game->Length : MaxGamePathLength) : 0;
    state_.GamePathLength = length;
    for (int i = 0; i < length; ++i) {
        state_.PathKeys[i] = game->Keys[game->Length - length + i];
        state_.PathReversible[i] = i > 0;
    }
    state_.PathKeys[length] = pos.HashKey;
    state_.PathReversible[length] = length > 0;
    state_.RulesOn = (game ? game->RulesOn : true) && Uses(PartDrawRules);
    state_.Counters[0] = game ? game->Counters : DrawCounters{};
    state_.Masks[0] = ReadMasks(pos);
    state_.Tables = options.Tables;
    state_.TablePieces = options.Tables ? options.Tables->Pieces() : 0;
    state_.CountsInCaptures = state_.TablePieces > 0 && state_.RulesOn;
    rootInTables_ = state_.TablePieces > 0 && pos.WhiteCount + pos.BlackCount <= state_.TablePieces;
}

void SelectiveSearch::LeaveOutRootMove(const Move& m) {
    SearchCore& core = Core();
    int kept = 0;
    for (int i = 1; i <= core.MoveListEnd[0]; ++i) {
        const Move& x = core.MoveList[i];
        if (!SameMove(x, m)) core.MoveList[++kept] = x;
    }
    core.MoveListEnd[0] = kept;
}

void SelectiveSearch::Iterate(const SearchOptions& options, int wanted, bool lines, Line& chosen) {
    SearchCore& core = Core();
    completed_.Count = 0;
    completedDepth_ = 0;
    core.ThinkStart = MonotonicNow();
    Line current;
    chosen.Length = 0;
    std::int32_t score = 0;
    for (int depth = 1; depth <= options.MaxDepth; ++depth) {
        // The depth asked for is every thread's: whichever completes it first
        // ends the search.
        if (core.HelperIndex > 0 && depth < options.MaxDepth && HelperSkips(core.HelperIndex, depth)) continue;
        if (wanted > 1) {
            // A level's iteration, or an analysis's of several lines: no
            // aspiration window, every candidate's score exact.
            current.Length = 0;
            RootWithCandidates(depth, wanted, searching_, current, !lines);
            if (!core.Stopped()) {
                completed_ = searching_;
                completedDepth_ = depth;
                if (lines) ReportLines(depth, completed_);
            }
        } else {
            score = IterateInWindow(depth, score, current, chosen);
        }
        if (!core.Stopped()) core.CompletedDepth = depth;
        // A line found in an iteration cut short still beats the last
        // complete one: it was searched deeper.
        if (current.Length != 0) CopyLine(chosen, current);
        core.ThinkTime = MillisecondsSince(core.ThinkStart);
        if (core.ThinkTime > core.TimeBudget / 3 && !core.AnalysisMode && !options.WholeBudget) core.Stop();
        if (core.Stopped()) break;
        // Every move of a root within the tables leads to a position they
        // hold: the first iteration knows all there is to know.
        if (rootInTables_) break;
    }
}

void SelectiveSearch::ReportLines(std::int32_t depth, const RootCandidates& candidates) {
    SearchCore& core = Core();
    for (int k = 0; k < candidates.Count; ++k)
        core.ReportLine(depth, candidates.Score[k], candidates.Lines[k], rootInTables_, k);
}

std::int32_t SelectiveSearch::IterateInWindow(std::int32_t depth, std::int32_t score, Line& current, Line& chosen) {
    std::int32_t delta = AspirationWindow;
    std::int32_t alpha = -WinScore;
    std::int32_t beta = WinScore;
    if (depth >= AspirationMinDepth && std::abs(score) < MateBand && Uses(PartAspiration)) {
        alpha = score - delta;
        beta = score + delta;
    }
    for (;;) {
        current.Length = 0;
        const std::int32_t v = Root(alpha, beta, depth, current);
        if (Core().Stopped()) return score;
        if (v <= alpha && alpha > -WinScore) {
            alpha = v - delta > -WinScore ? v - delta : -WinScore;
        } else if (v >= beta && beta < WinScore) {
            // A fail high is a better move already: it is kept should the
            // search stop before the window settles.
            if (current.Length != 0) CopyLine(chosen, current);
            beta = v + delta < WinScore ? v + delta : WinScore;
        } else {
            return v;
        }
        delta *= 2;
    }
}

Move SelectiveSearch::ChooseAtLevel(const SearchOptions& options, const RootCandidates& candidates,
                                    std::int32_t depth) {
    SearchCore& core = Core();
    LevelCandidate choice[RootCandidates::Most];
    for (int k = 0; k < candidates.Count; ++k) {
        const Line& line = candidates.Lines[k];
        choice[k] = {line.Root(), candidates.Score[k]};
    }
    const int picked = ChooseLevelMove(choice, candidates.Count, LevelSettingOf(options.Level).Weakness,
                                       options.LevelSeed, core.Pos, core);
    const Line& line = candidates.Lines[picked];
    const Move& move = line.Root();
    // The Output shows the line of the move played, as it was searched.
    const Move& shown = core.LastReport.Line[0];
    if (core.LastReport.LineLength == 0 || shown.From != move.From || shown.To != move.To)
        core.ReportLine(depth, candidates.Score[picked], line, rootInTables_);
    return move;
}

}  // namespace korvel

// What the two searches of a Worker share: the position searched and its
// move lists, the node count and the clock, the stop flag, the host that
// hears the best lines, and the last line it heard. A searcher
// (search/classic_search.h, search/selective_search.h) searches on a core;
// the core knows nothing of how either searches.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/eval.h"
#include "engine/position.h"
#include "search/options.h"

namespace korvel {

// |score| >= MateBand: won or lost, WinScore less the plies to the end (from
// the root). Wide enough for the longest wins of the endgame tables; no
// evaluation comes near it.
constexpr std::int32_t MateBand = WinScore - 2000;
constexpr int ClockCheckInterval = 200000;  // nodes between clock checks
constexpr int MaxLineLength = 100;

// A best line, Length moves long: Moves[Length - 1] is the move made at the
// node that owns the line, Moves[0] the last of the line. It grows towards
// the root by appending: a parent's line is its child's with its own move
// written after it, without shifting a move.
struct Line {
    Move Moves[MaxLineLength];
    std::uint8_t Length;

    Move& Root() { return Moves[Length - 1]; }
    const Move& Root() const { return Moves[Length - 1]; }
};

// line := child followed by m (m nearer the root, so at the top); a child
// line at full length loses its last move.
inline void PrependToLine(Line& line, const Line& child, const Move& m) {
    const int count = child.Length < MaxLineLength ? child.Length : MaxLineLength - 1;
    for (int i = 0; i < count; ++i) line.Moves[i] = child.Moves[i];
    line.Moves[count] = m;
    line.Length = static_cast<std::uint8_t>(count + 1);
}

inline void CopyLine(Line& to, const Line& from) {
    for (int i = 0; i < from.Length; ++i) to.Moves[i] = from.Moves[i];
    to.Length = from.Length;
}

// A new best line of the root search, in the search's own figures; the texts
// a person reads are made from it above the search (notation/report.h).
struct SearchReport {
    std::int32_t Depth;      // the iteration, in plies
    std::int32_t ElapsedMs;  // since the search started
    std::int64_t Nodes;      // searched so far
    std::int32_t Score;      // for the side to move at the root
    // The root lies within the endgame tables the search probes, so Score is
    // their verdict under the draw rules: a win or a loss at its distance
    // (see MateBand), 0 a draw.
    bool InTables;
    int LineLength;
    Move Line[MaxLineLength];  // Line[0] is the root move
    // Which of the analysis's best lines this is (SearchOptions::Lines), 0
    // for the best: the only one a search of one line reports.
    int LineIndex = 0;
};

// Where a search reports to. Both calls come on the searching thread.
class EngineHost {
public:
    virtual ~EngineHost() = default;
    // A polling hook: called every ClockCheckInterval nodes and after each
    // best line, where the owner of the search may look at its own stop
    // requests (a protocol reading its input, the game passing on a Stop)
    // and call Stop.
    virtual void ProcessMessages() {}
    // Receives each new best line of the root search, as it is found. The
    // report lives only for the call.
    virtual void BestLineFound(const SearchReport& report) { (void)report; }
};

class SearchCore : public MoveStack {
public:
    SearchCore();
    SearchCore(const SearchCore&) = delete;
    SearchCore& operator=(const SearchCore&) = delete;

    // Whether a search begins by clearing the stop flag (a Stop before it is
    // then forgotten) or keeps it (a thread pool's helper, which must hear a
    // Stop that came before its thread got going).
    enum class StopFlag : std::uint8_t { Clear, Keep };

    // Ends a running search as soon as it looks (every node); it returns
    // the best move found so far. Safe from any thread. A search that
    // starts afterwards runs normally.
    void Stop() { StopSearch.store(true, std::memory_order_relaxed); }
    bool Stopped() const { return StopSearch.load(std::memory_order_relaxed); }
    // Whether a search is running.
    bool Thinking() const { return thinking_.load(std::memory_order_relaxed); }

    // nullptr: a silent host that does nothing.
    void SetHost(EngineHost* host);
    EngineHost& Host() const { return *host_; }

    // The position searched: the root while no search runs.
    Position Pos;

    // The figures of the search running or last run.
    std::int64_t NodeCount = 0;                    // 64 bits: a long analysis passes 2^31 nodes
    std::int32_t ThinkTime = 0;                    // ms since the search started, as last measured
    std::int32_t TimeBudget = DepthControlBudget;  // ms the search may take
    std::int64_t MaxNodes = 0;                     // 0: no node limit
    bool AnalysisMode = false;
    std::int64_t ThinkStart = 0;  // MonotonicNow when the search started

    std::atomic<bool> StopSearch{false};

    // The deepest iteration the search completed (0: none yet); a pool
    // weighs each thread's move by it.
    std::int32_t CompletedDepth = 0;

    // The last best line the root search found (what the host was last
    // handed), for a look after the search: its move, score and depth.
    // LineLength 0 when the search reported none (a lone move, or stopped
    // at once).
    SearchReport LastReport{};

    // 0 for a search of its own or a pool's main Worker; a pool's helper n
    // skips some iterations, by its number, so that helpers spread over the
    // depths (threads/pool.h).
    int HelperIndex = 0;

    // What a searcher calls as it searches.

    // Takes the options' limits, sets the count to 0 and marks the search
    // running.
    void StartThinking(const SearchOptions& options, StopFlag stop);
    void EndThinking() { thinking_.store(false, std::memory_order_relaxed); }
    // Counts the node and, every ClockCheckInterval nodes (or at the node
    // limit), looks at the clock and lets the host run. True when the search
    // must end: the node returns at once.
    bool ClockCheck() {
        if (++NodeCount < nextCheck_) return false;
        return CheckClock();
    }
    // Hands the host a new best line with the figures of this moment (sets
    // ThinkTime), then lets it poll. inTables: the root lies within the
    // endgame tables, whose verdict the score is. A line other than the best
    // (lineIndex > 0) leaves LastReport as it is: that one stays the best.
    void ReportLine(std::int32_t depth, std::int32_t score, const Line& line, bool inTables, int lineIndex = 0);

private:
    bool CheckClock();

    std::int64_t nextCheck_ = ClockCheckInterval;
    EngineHost* host_;
    std::atomic<bool> thinking_{false};
};

}  // namespace korvel

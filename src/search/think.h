// The search: principal-variation alpha-beta with a capture search, driven by
// iterative deepening under a time budget or up to MaxDepth.
//
// Everything runs on the caller's thread. The search reaches the outside
// world only through the installed EngineHost: it pumps messages every
// 200,000 nodes and after each new best line, which is how a window keeps its
// clocks ticking and how a Stop button (setting StopSearch) is heard.
#pragma once

#include <cstdint>

#include "engine/vars.h"

namespace korvel {

constexpr std::int32_t MateBand = 9900;   // |score| >= this: won or lost
constexpr int ClockCheckInterval = 200000;  // nodes between clock checks
constexpr int MaxLineLength = 100;

// A best line: Move[0].CaptureCount holds the length; Move[count] is the
// move made at the node that owns the line, Move[1] the last of the line.
struct tline {
    tmove Move[MaxLineLength + 1];

    std::uint8_t& Count() { return Move[0].CaptureCount; }
    std::uint8_t Count() const { return Move[0].CaptureCount; }
    tmove& Root() { return Move[Count()]; }
};

// A new best line of the root search, in the search's own figures; the texts
// a person reads are made from it above the search (text/report.h).
struct SearchReport {
    std::int32_t Depth;      // the iteration, in plies
    std::int32_t ElapsedMs;  // since the search started
    std::int64_t Nodes;      // searched so far
    std::int32_t Score;      // for the side to move at the root
    int LineLength;
    tmove Line[MaxLineLength];  // Line[0] is the root move
};

class EngineHost {
public:
    virtual ~EngineHost() = default;
    // Lets the window handle its pending messages (may set StopSearch).
    virtual void ProcessMessages() {}
    // Receives each new best line of the root search, as it is found. The
    // report lives only for the call.
    virtual void BestLineFound(const SearchReport& report) { (void)report; }
};

// Installs the host (nullptr: a silent host that does nothing).
void InstallEngineHost(EngineHost* host);
EngineHost& CurrentEngineHost();

std::int32_t Search(std::int32_t alpha, std::int32_t beta, std::int32_t depth, std::int32_t ply,
                    std::int32_t carry, tline& line);
std::int32_t Quiesce(std::int32_t alpha, std::int32_t beta, std::int32_t ply);
std::int32_t RootSearch(std::int32_t depth, tline& line);

// Chooses a move for the position on the board. Before the call set
// AnalysisMode, ThinkClock, ControlMode and MaxDepth. Returns false, and
// leaves result untouched, when the side to move has no legal move.
bool Think(tmove& result);
// Think within limits of the caller's instead of the settings': a time
// budget in ms (acting as ComputeTimeBudget's does) and at most maxDepth
// iterations. Reads only AnalysisMode of the settings.
bool ThinkWithin(tmove& result, std::int32_t budget, std::int32_t maxDepth);

// The time budget for a clock (ms) under the current ControlMode.
std::int32_t ComputeTimeBudget(std::int32_t clock);

// Hands the host a new best line with the figures of this moment (sets
// ThinkTime), then pumps messages.
void ReportLine(std::int32_t depth, std::int32_t score, const tline& line);

}  // namespace korvel

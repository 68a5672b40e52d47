// The limits a Hub client sets with `level` lines for the next search, and
// the search options they make.
//
// As in Scan's Hub loop, each line sets only the fields it names, so that
// `level move-time=90` then `level depth=20` keeps both; the session clears
// them at `pos` and at the end of a `go`. A time of zero or less (a client's
// clock below its increment) means: move at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "hub/hubline.h"
#include "search/options.h"

namespace korvel::hub {

struct HubLimits {
    std::optional<int> Depth;
    std::optional<std::int64_t> Nodes;
    std::optional<double> MoveTime;  // seconds a move
    std::optional<double> Time;      // seconds left on the clock, maybe below zero
    std::optional<double> Increment;
    std::optional<int> MovesToGo;
    bool Infinite = false;

    // Takes the fields a `level` line names. Empty when taken; otherwise
    // what is wrong, and nothing is changed.
    std::string Read(const HubLine& level);
};

// Milliseconds a search given "move at once" may take: it stops at its
// first look at the clock with the best move it has.
constexpr std::int32_t AtOnceMs = 1;

// Sets the depth, node and time limits of options for `go think` (analyse
// false) or `go analyze`: both honour every limit; an analysis without a
// time runs until `stop`, a game search without any limit still ends.
void ApplyLimits(const HubLimits& limits, bool analyse, SearchOptions& options);

}  // namespace korvel::hub

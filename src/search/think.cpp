#include "search/think.h"

#include <algorithm>
#include <cstdlib>

namespace korvel {

Worker::Worker(HashTable& table) : ClassicSearch(table) {}

std::int32_t ComputeTimeBudget(std::uint8_t controlMode, std::int32_t clock) {
    if (controlMode == 2) return DepthControlBudget;
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(clock));
    return static_cast<std::int32_t>(magnitude / 20 - 200);
}

std::int32_t ComputeTimeBudget(SearchKind kind, std::uint8_t controlMode, std::int32_t clock) {
    if (kind == SearchKind::Classic || controlMode == 2) return ComputeTimeBudget(controlMode, clock);
    // An overdrawn clock has nothing left to share out: the further past
    // zero, the sooner the move is due, not the later.
    const std::int64_t share = std::int64_t{clock} / 20 - 200;
    return static_cast<std::int32_t>(std::max<std::int64_t>(share, OverdrawnClockBudgetMs));
}

bool Worker::Think(Move& result, const SearchOptions& options, StopFlag stop) {
    // A level is a way of the selective search alone.
    if (options.Kind == SearchKind::Selective || options.Level != 0)
        return SelectiveSearch::Think(result, options, stop);
    return ClassicSearch::Think(result, options, stop);
}

}  // namespace korvel

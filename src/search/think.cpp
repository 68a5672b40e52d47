#include "search/think.h"

#include <cstdlib>

namespace korvel {

Worker::Worker(HashTable& table) : ClassicSearch(table) {}

std::int32_t ComputeTimeBudget(std::uint8_t controlMode, std::int32_t clock) {
    if (controlMode == 2) return DepthControlBudget;
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(clock));
    return static_cast<std::int32_t>(magnitude / 20 - 200);
}

bool Worker::Think(tmove& result, const SearchOptions& options, StopFlag stop) {
    // A level is a way of the selective search alone.
    if (options.Kind == SearchKind::Selective || options.Level != 0) return SelectiveSearch::Think(result, options, stop);
    return ClassicSearch::Think(result, options, stop);
}

}  // namespace korvel

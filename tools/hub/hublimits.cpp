#include "hub/hublimits.h"

#include <algorithm>
#include <string_view>

namespace korvel::hub {

namespace {

// Reads a field into its place when the line names it; false when it is
// there but no number of the kind, or not one it may be.
template <typename T, typename Valid>
bool ReadField(const HubLine& line, std::string_view name, std::optional<T>& field, Valid valid) {
    const std::optional<std::string> text = line.Value(name);
    if (!text) return true;
    T value{};
    if (!ReadHubNumber(*text, value) || !valid(value)) return false;
    field = value;
    return true;
}

// The time budget without any limit given to `go think`: what the
// program's own depth control would take, well under a GUI's patience.
constexpr std::int32_t UnlimitedThinkMs = 1000;

}  // namespace

std::string HubLimits::Read(const HubLine& level) {
    HubLimits read = *this;
    const auto positive = [](auto value) { return value > 0; };
    const auto any = [](double) { return true; };
    const auto notNegative = [](auto value) { return value >= 0; };
    if (!ReadField(level, "depth", read.Depth, positive) || !ReadField(level, "nodes", read.Nodes, positive))
        return "level: depth and nodes must be whole numbers from 1";
    if (!ReadField(level, "move-time", read.MoveTime, any) || !ReadField(level, "time", read.Time, any) ||
        !ReadField(level, "inc", read.Increment, notNegative))
        return "level: move-time, time and inc must be numbers of seconds (inc not below zero)";
    if (!ReadField(level, "moves", read.MovesToGo, notNegative)) return "level: moves must be a whole number from 0";
    if (level.Has("infinite")) read.Infinite = true;
    *this = read;
    return {};
}

void ApplyLimits(const HubLimits& limits, bool analyse, SearchOptions& options) {
    if (limits.Depth) options.MaxDepth = std::min(*limits.Depth, 99);
    if (limits.Nodes) options.MaxNodes = *limits.Nodes;
    std::optional<double> seconds;
    if (limits.MoveTime) {
        seconds = *limits.MoveTime;
        options.WholeBudget = true;
    } else if (limits.Time) {
        // A share of what is left, and most of the increment; never more than
        // half the clock, so a sudden-death game is not lost on time. A clock
        // at or past zero leaves nothing to think with.
        const double time = *limits.Time;
        const int movesLeft = limits.MovesToGo.value_or(0) > 0 ? std::min(*limits.MovesToGo, 40) : 30;
        seconds = time <= 0 ? 0.0 : std::min(time / movesLeft, time * 0.5) + limits.Increment.value_or(0.0) * 0.8;
    }
    if (limits.Infinite || (analyse && !seconds)) {
        // Until `stop`, or a depth or node limit.
        options.Analysis = true;
    } else if (seconds) {
        options.TimeBudgetMs =
            *seconds > 0 ? static_cast<std::int32_t>(std::clamp(*seconds * 1000.0, 1.0, 2.0e9)) : AtOnceMs;
    } else if (!limits.Depth && !limits.Nodes) {
        options.TimeBudgetMs = UnlimitedThinkMs;
    }
}

}  // namespace korvel::hub

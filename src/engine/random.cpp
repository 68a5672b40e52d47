#include "engine/random.h"

#include <chrono>

namespace korvel {

std::uint64_t RandomSource::ClockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    const auto steady = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint64_t>(ticks) ^ (static_cast<std::uint64_t>(steady) << 17);
}

}  // namespace korvel

#include "search/monotonic_clock.h"

#include <atomic>
#include <chrono>

namespace korvel {

namespace {

std::int64_t SteadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A test's hook, read by every search thread: atomic, so that a clock
// replaced between searches is seen whole.
std::atomic<MonotonicClock> Clock{SteadyNow};

}  // namespace

void SetMonotonicClock(MonotonicClock clock) { Clock.store(clock ? clock : SteadyNow, std::memory_order_relaxed); }
std::int64_t MonotonicNow() { return Clock.load(std::memory_order_relaxed)(); }

std::int32_t MillisecondsSince(std::int64_t start) {
    return static_cast<std::int32_t>((MonotonicNow() - start) / 1'000'000);
}

}  // namespace korvel

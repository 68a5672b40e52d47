// The monotonic clock the search and the players' clocks measure time on.
//
// A monotonic clock, so that a daylight-saving change or a correction of the
// system clock neither ends a search early nor is charged to a player. Whole
// milliseconds, truncated.
#pragma once

#include <cstdint>

namespace korvel {

// Nanoseconds on some monotonic scale. Replaceable so that tests can drive
// time by hand; nullptr restores the steady clock. Set it only while no
// search runs.
using MonotonicClock = std::int64_t (*)();
void SetMonotonicClock(MonotonicClock clock);
std::int64_t MonotonicNow();

// Milliseconds from start (a MonotonicNow value) to now.
std::int32_t MillisecondsSince(std::int64_t start);

}  // namespace korvel

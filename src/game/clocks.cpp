#include "game/clocks.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "search/monotonic_clock.h"
#include "files/record.h"

namespace korvel {

std::int32_t WhiteClock;
std::int32_t BlackClock;
std::uint8_t ClockSide;
std::int32_t IncrementSeconds;

namespace {

// When the running clock was last charged (MonotonicNow).
std::int64_t TickStart;

void StartTickTimer() { TickStart = MonotonicNow(); }
std::int32_t TickElapsed() { return MillisecondsSince(TickStart); }

std::int32_t& ClockOf(std::uint8_t side) { return side == 0 ? WhiteClock : BlackClock; }

// The whole number text[from, to) spells, digits only; false without one or
// past max.
bool ReadWhole(const std::string& text, std::size_t from, std::size_t to, std::int32_t max, std::int32_t& value) {
    if (from >= to || to > text.size()) return false;
    const char* first = text.data() + from;
    const char* last = text.data() + to;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc{} && end == last && value >= 0 && value <= max;
}

}  // namespace

std::int32_t StartingClock() { return ControlMode == 1 ? TimeMinutes * 60000 : 0; }

void StartClock(std::uint8_t side) {
    StartTickTimer();
    ClockSide = side;
}

void ChargeClock() {
    const std::int32_t elapsed = TickElapsed();
    std::int32_t& clock = ClockOf(ClockSide);
    if (ControlMode == 1)
        clock -= elapsed;
    else
        clock += elapsed;
    StartTickTimer();
}

void AddIncrement(std::uint8_t side) {
    if (ControlMode == 1) ClockOf(side) += IncrementSeconds * 1000;
}

bool ClockFlagged(std::uint8_t side) { return ControlMode == 1 && ClockOf(side) <= 0; }

std::int32_t MoveTimeBudget(SearchKind kind, std::int32_t clock) {
    const std::int32_t share = ComputeTimeBudget(kind, ControlMode, clock);
    if (ControlMode != 1 || IncrementSeconds <= 0) return share;
    // The increment comes only after the move, so this move may spend no more
    // than the clock holds: half of it keeps the next moves some time too.
    const std::int64_t withIncrement = std::int64_t{share} + std::int64_t{IncrementSeconds} * 800;
    const std::int64_t cap = clock / 2;
    return static_cast<std::int32_t>(std::max<std::int64_t>(share, std::min(withIncrement, cap)));
}

std::string ClockText(std::int32_t milliseconds) {
    const std::int64_t a = std::llabs(static_cast<std::int64_t>(milliseconds));
    const std::int64_t h = a / 3600000;
    const std::int64_t m = (a - h * 3600000) / 60000;
    const std::int64_t s = (a - h * 3600000 - m * 60000) / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%s%02lld:%02lld:%02lld", milliseconds < 0 ? "-" : "",
                  static_cast<long long>(h), static_cast<long long>(m),
                  static_cast<long long>(s));
    return text;
}

std::string TimeControlText(std::int32_t minutes, std::int32_t incrementSeconds) {
    char text[32];
    if (incrementSeconds > 0)
        std::snprintf(text, sizeof text, "%d+%d", minutes * 60, incrementSeconds);
    else
        std::snprintf(text, sizeof text, "%d", minutes * 60);
    return text;
}

bool ReadTimeControl(const std::string& text, std::int32_t& minutes, std::int32_t& incrementSeconds) {
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    if (first == std::string::npos) return false;
    const std::size_t end = last + 1;
    const std::size_t plus = text.find('+', first);
    std::int32_t seconds = 0, increment = 0;
    if (!ReadWhole(text, first, std::min(plus, end), MaxTimeMinutes * 60, seconds)) return false;
    if (plus != std::string::npos && !ReadWhole(text, plus + 1, end, MaxIncrementSeconds, increment)) return false;
    if (seconds == 0 || seconds % 60 != 0) return false;
    minutes = seconds / 60;
    incrementSeconds = increment;
    return true;
}

}  // namespace korvel

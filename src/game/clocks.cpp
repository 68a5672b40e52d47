#include "game/clocks.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "search/monotonic_clock.h"

namespace korvel {

namespace {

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

std::int32_t StartingClock(const GameSettings& settings) {
    return settings.TimeControl() ? settings.TimeMinutes * 60000 : 0;
}

void GameClocks::Start(std::uint8_t side) {
    tickStart_ = MonotonicNow();
    side_ = side;
}

void GameClocks::Charge(ClockControl control) {
    const std::int32_t elapsed = MillisecondsSince(tickStart_);
    std::int32_t& clock = side_ == 0 ? white_ : black_;
    if (control == ClockControl::Time)
        clock -= elapsed;
    else
        clock += elapsed;
    tickStart_ = MonotonicNow();
}

void GameClocks::AddIncrement(std::uint8_t side, const GameSettings& settings) {
    if (settings.TimeControl()) SetOf(side, Of(side) + settings.IncrementSeconds * 1000);
}

bool GameClocks::Flagged(std::uint8_t side, ClockControl control) const {
    return control == ClockControl::Time && Of(side) <= 0;
}

std::int32_t MoveTimeBudget(SearchKind kind, const GameSettings& settings, std::int32_t clock) {
    const std::int32_t share = ComputeTimeBudget(kind, ControlModeByte(settings.Control), clock);
    const std::int32_t increment = settings.IncrementSeconds;
    if (!settings.TimeControl() || increment <= 0) return share;
    // The increment comes only after the move, so this move may spend no more
    // than the clock holds: half of it keeps the next moves some time too.
    const std::int64_t withIncrement = std::int64_t{share} + std::int64_t{increment} * 800;
    const std::int64_t cap = clock / 2;
    return static_cast<std::int32_t>(std::max<std::int64_t>(share, std::min(withIncrement, cap)));
}

std::string ClockText(std::int32_t milliseconds) {
    const std::int64_t a = std::llabs(static_cast<std::int64_t>(milliseconds));
    const std::int64_t h = a / 3600000;
    const std::int64_t m = (a - h * 3600000) / 60000;
    const std::int64_t s = (a - h * 3600000 - m * 60000) / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%s%02lld:%02lld:%02lld", milliseconds < 0 ? "-" : "", static_cast<long long>(h),
                  static_cast<long long>(m), static_cast<long long>(s));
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

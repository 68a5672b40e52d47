#include "game/clocks.h"

#include <cstdio>
#include <cstdlib>

#include "search/utils.h"
#include "text/record.h"

namespace korvel {

std::int32_t WhiteClock;
std::int32_t BlackClock;
std::uint8_t ClockSide;

namespace {

// When the running clock was last charged (MonotonicNow).
std::int64_t TickStart;

void StartTickTimer() { TickStart = MonotonicNow(); }
std::int32_t TickElapsed() { return MillisecondsSince(TickStart); }

}  // namespace

std::int32_t StartingClock() { return ControlMode == 1 ? TimeMinutes * 60000 : 0; }

void StartClock(std::uint8_t side) {
    StartTickTimer();
    ClockSide = side;
}

void ChargeClock() {
    const std::int32_t elapsed = TickElapsed();
    std::int32_t& clock = ClockSide == 0 ? WhiteClock : BlackClock;
    if (ControlMode == 1)
        clock -= elapsed;
    else
        clock += elapsed;
    StartTickTimer();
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

}  // namespace korvel

// The two players' clocks.
//
// Each side's clock runs only while it is to move: down from the minutes of
// time control, or up from zero under depth control. The clock being charged
// is ClockSide's; a tick charges it with the wall-clock time since the last
// tick (or since the clock was started).
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

// In milliseconds; below zero when time control is overstepped.
extern std::int32_t WhiteClock;
extern std::int32_t BlackClock;
extern std::uint8_t ClockSide;

// The clock each side starts a game with under the settings in force.
std::int32_t StartingClock();

// Starts charging side's clock from now.
void StartClock(std::uint8_t side);
// Charges ClockSide's clock with the time since the last tick.
void ChargeClock();

// The text of a clock value: [-]hh:mm:ss, hours with as many digits as they
// need.
std::string ClockText(std::int32_t milliseconds);

}  // namespace korvel

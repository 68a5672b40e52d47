// The two players' clocks.
//
// Each side's clock runs only while it is to move: down from the minutes of
// time control, or up from zero under depth control. The clock being charged
// is ClockSide's; a tick charges it with the wall-clock time since the last
// tick (or since the clock was started). Under time control a side's clock
// gains IncrementSeconds with each move it completes.
#pragma once

#include <cstdint>
#include <string>

#include "search/options.h"

namespace korvel {

// In milliseconds; below zero when time control is overstepped.
extern std::int32_t WhiteClock;
extern std::int32_t BlackClock;
extern std::uint8_t ClockSide;
// Seconds added to the mover's clock after each move under time control (the
// game's setting beside TimeMinutes; no .kvg line keeps it).
extern std::int32_t IncrementSeconds;

// The longest time control and increment the game takes: the New game
// dialog's bounds, and what a PDN TimeControl tag may bring.
constexpr std::int32_t MaxTimeMinutes = 512;
constexpr std::int32_t MaxIncrementSeconds = 600;

// The clock each side starts a game with under the settings in force.
std::int32_t StartingClock();

// Starts charging side's clock from now.
void StartClock(std::uint8_t side);
// Charges ClockSide's clock with the time since the last tick.
void ChargeClock();
// side has completed a move: under time control its clock gains the
// increment.
void AddIncrement(std::uint8_t side);
// Under time control, whether side's clock has run out (at zero or past).
bool ClockFlagged(std::uint8_t side);

// The time budget of the computer's move for a search of kind under the
// settings in force, from the clock of the side to move: the search's own
// share of the clock (ComputeTimeBudget), and under time control most of the
// increment on top, never more than half of what the clock holds.
std::int32_t MoveTimeBudget(SearchKind kind, std::int32_t clock);

// The text of a clock value: [-]hh:mm:ss, hours with as many digits as they
// need.
std::string ClockText(std::int32_t milliseconds);

// The PDN TimeControl tag of a game under time control: "seconds+increment",
// or the seconds alone without an increment ("300+5", "600").
std::string TimeControlText(std::int32_t minutes, std::int32_t incrementSeconds);
// A TimeControl tag's value read back: whole minutes of a sudden-death game
// with an increment or without. False for any other kind of time control
// ("40/7200", "*180", "?", "-") and for seconds that are no whole minute, which
// the clocks here cannot keep.
bool ReadTimeControl(const std::string& text, std::int32_t& minutes, std::int32_t& incrementSeconds);

}  // namespace korvel

// The two players' clocks.
//
// Each side's clock runs only while it is to move: down from the minutes of
// time control, or up from zero under depth control. The clock being charged
// is ClockSide's; a tick charges it with the wall-clock time since the last
// tick (or since the clock was started). Under time control a side's clock
// gains the increment of the settings with each move it completes.
#pragma once

#include <cstdint>
#include <string>

#include "game/settings.h"
#include "search/options.h"

namespace korvel {

// The longest time control and increment the game takes: the New game
// dialog's bounds, and what a PDN TimeControl tag may bring.
constexpr std::int32_t MaxTimeMinutes = 512;
constexpr std::int32_t MaxIncrementSeconds = 600;

// The clock each side starts a game with under settings.
std::int32_t StartingClock(const GameSettings& settings);

// The two players' clocks of one game, in milliseconds; below zero when time
// control is overstepped.
class GameClocks {
public:
    std::int32_t White() const { return white_; }
    std::int32_t Black() const { return black_; }
    std::int32_t Of(std::uint8_t side) const { return side == 0 ? white_ : black_; }
    void Set(std::int32_t white, std::int32_t black) {
        white_ = white;
        black_ = black;
    }
    void SetOf(std::uint8_t side, std::int32_t milliseconds) { (side == 0 ? white_ : black_) = milliseconds; }
    // The side whose clock is charged.
    std::uint8_t Side() const { return side_; }

    // Starts charging side's clock from now.
    void Start(std::uint8_t side);
    // Charges Side()'s clock with the time since the last tick.
    void Charge(ClockControl control);
    // side has completed a move: under time control its clock gains the
    // increment.
    void AddIncrement(std::uint8_t side, const GameSettings& settings);
    // Under time control, whether side's clock has run out (at zero or past).
    bool Flagged(std::uint8_t side, ClockControl control) const;

private:
    std::int32_t white_ = 0;
    std::int32_t black_ = 0;
    std::uint8_t side_ = 0;
    // When the running clock was last charged (MonotonicNow).
    std::int64_t tickStart_ = 0;
};

// The time budget of the computer's move for a search of kind under
// settings, from the clock of the side to move: the search's own share of
// the clock (ComputeTimeBudget), and under time control most of the
// increment on top, never more than half of what the clock holds.
std::int32_t MoveTimeBudget(SearchKind kind, const GameSettings& settings, std::int32_t clock);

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

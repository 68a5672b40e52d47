// The settings a game is played under: chosen in the New game dialog, or
// read with an opened game, and written into its .kvg file with the record.
// They are the game's, not the engine's.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

// Who the computer plays.
enum class ComputerSide : std::uint8_t { White, Black, Neither };

// How the clocks run: down from the minutes of time control, or up from zero
// under depth control, where the depth decides the computer's moves.
enum class ClockControl : std::uint8_t { Time, Depth };

struct GameSettings {
    ComputerSide Computer = ComputerSide::Black;
    ClockControl Control = ClockControl::Time;
    std::int32_t TimeMinutes = 5;
    std::uint8_t MaxDepth = 10;
    std::string PlayerName;  // UTF-8
    bool RandomOpening = false;
    // The computer plays the classic search instead of the selective one.
    bool ClassicEngine = false;
    // The computer's playing level (search/levels.h): 1..10, 0 full strength.
    // A level plays the selective search whatever ClassicEngine says.
    std::uint8_t Level = 0;
    // Under time control, seconds added to a side's clock after each of its
    // moves (no .kvg line keeps it).
    std::int32_t IncrementSeconds = 0;

    bool TimeControl() const { return Control == ClockControl::Time; }
    bool DepthControl() const { return Control == ClockControl::Depth; }
    // Whether the computer plays side (0 White, 1 Black).
    bool ComputerPlaysSide(std::uint8_t side) const {
        return (Computer == ComputerSide::White && side == 0) || (Computer == ComputerSide::Black && side == 1);
    }
    bool TwoPlayers() const { return Computer == ComputerSide::Neither; }
};

// The .kvg file's bytes for the settings, and back: the computer's side 0
// White, 1 Black, 2 neither; the control 1 time, 2 depth. A byte the reader
// let through is one of these (files/gamefile.cpp checks the ranges).
constexpr std::uint8_t ComputerSideByte(ComputerSide computer) { return static_cast<std::uint8_t>(computer); }
constexpr ComputerSide ComputerSideOfByte(std::uint8_t side) {
    return side == 0 ? ComputerSide::White : side == 1 ? ComputerSide::Black : ComputerSide::Neither;
}
constexpr std::uint8_t ControlModeByte(ClockControl control) { return control == ClockControl::Time ? 1 : 2; }
constexpr ClockControl ClockControlOfByte(std::uint8_t mode) {
    return mode == 2 ? ClockControl::Depth : ClockControl::Time;
}

}  // namespace korvel

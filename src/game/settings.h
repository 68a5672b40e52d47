// The settings a game is played under, as the New game dialog chooses them.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

struct GameSettings {
    std::uint8_t ComputerSide = 1;  // 0 White, 1 Black, 2 neither
    std::uint8_t ControlMode = 1;   // 1 time control, 2 depth control
    std::int32_t TimeMinutes = 5;
    std::uint8_t MaxDepth = 10;
    std::string PlayerName;  // UTF-8
    std::uint8_t RandomOpening = 0;
    // The computer plays the classic search instead of the selective one.
    bool ClassicEngine = false;
    // The computer's playing level (search/levels.h): 1..10, 0 full strength.
    // A level plays the selective search whatever ClassicEngine says.
    std::uint8_t Level = 0;
    // Under time control, seconds added to a side's clock after each of its
    // moves.
    std::int32_t IncrementSeconds = 0;
};

}  // namespace korvel

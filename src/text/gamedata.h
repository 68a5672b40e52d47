// A game as a file holds it, whatever the format: its start position, every
// ply since, and what the format adds (the settings of a .kvg file, the tags
// of PDN); and the outcome of reading one, which is the whole game or the
// place and nature of the first fault, never part of a game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/vars.h"
#include "text/result.h"

namespace korvel {

// A file longer than this is not a game; reading stops there.
constexpr int MaxGameFilePlies = 10000;
constexpr std::size_t MaxGameFileBytes = std::size_t{16} << 20;

struct tpdntag {
    std::string Name;
    std::string Value;
};

// A game as a file holds it: where it starts and every ply since.
struct tgamefile {
    std::string StartPosition;  // 33-character position string
    std::vector<tmove> Moves;   // legal moves as the generator lists them

    // The settings lines of a .kvg file; HasSettings is false after PDN.
    bool HasSettings = false;
    std::string PlayerName;  // bytes as in the file (Windows-1251 in .kvg)
    std::uint8_t ComputerSide = 2;
    std::uint8_t ControlMode = 1;
    std::int32_t TimeMinutes = 5;
    std::uint8_t MaxDepth = 99;

    // PDN tags in file order, values unescaped (UTF-8 as written here).
    std::vector<tpdntag> Tags;

    // The result the game was given: PDN's result, or the record's when the
    // game is saved. A .kvg file keeps none.
    tresult Result;
};

// The outcome of a read: the game, or the 1-based line of the first fault
// (0 when the fault is the file as a whole) and the problem in plain words.
struct tgamefileread {
    bool Ok = false;
    tgamefile Game;
    int Line = 0;
    std::string Problem;
};

}  // namespace korvel

// Static evaluation from the side to move's point of view.
//
// Material and a square bonus per piece, a tempo bonus, and a penalty for men
// spread unevenly over the two halves of the board in quiet, king-less
// positions with equal numbers of men. A man is worth about 100.
#pragma once

#include <cstdint>

#include "engine/position.h"

namespace korvel {

constexpr std::int32_t WinScore = 10000;

// A White man's bonus per cell; a Black man on x gets the value of 44 - x.
// clang-format off
constexpr std::uint8_t ManTable[BoardCells] = {
    0,  0,  0,  0,  0,                       //
    0,  0,  0,  0,  25, 50, 50, 50, 0,       // row 8, row 7
    25, 40, 50, 20, 15, 30, 20, 20, 0,       // row 6, row 5
    15, 25, 25, 10, 5,  10, 10, 10, 0,       // row 4, row 3
    5,  5,  5,  0,  0,  5,  15, 5,           // row 2, row 1
    0,  0,  0,  0,  0};

// A king's bonus per cell, the same for both colours (symmetric under the
// half turn x -> 44 - x); the long diagonal scores highest.
constexpr std::uint8_t KingTable[BoardCells] = {
    0,  0,  0,  0,  0,                       //
    20, 0,  10, 30, 20, 20, 10, 30, 0,       //
    20, 20, 30, 10, 0,  20, 30, 10, 0,       //
    10, 30, 20, 0,  10, 30, 20, 20, 0,       //
    30, 10, 20, 20, 30, 10, 0,  20,          //
    0,  0,  0,  0,  0};

// 1 on files a..d, 0 on files e..h and on the border.
constexpr std::uint8_t FlankTable[BoardCells] = {
    0, 0, 0, 0, 0,                 //
    1, 1, 0, 0, 1, 1, 0, 0, 0,     //
    1, 1, 0, 0, 1, 1, 0, 0, 0,     //
    1, 1, 0, 0, 1, 1, 0, 0, 0,     //
    1, 1, 0, 0, 1, 1, 0, 0,        //
    0, 0, 0, 0, 0};
// clang-format on

std::int32_t Evaluate(const Position& position);

}  // namespace korvel

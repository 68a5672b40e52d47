// Where the main window's controls stand: sizes in pixels, the board's
// squares and the families of pictures.
#pragma once

#include <QPoint>
#include <cstdint>

#include "engine/position.h"
#include "engine/vars.h"

namespace korvel {

constexpr int ClientWidth = 689;
constexpr int ClientHeight = 401;
constexpr int SquareSize = 48;
constexpr int BoardLeft = 8;
constexpr int BoardTop = 8;
constexpr int TimerInterval = 100;
constexpr int CaptureMarkers = MaxCaptured;

// The piece codes that have a picture (Fig<code>); Empty's is the bare square.
constexpr std::uint8_t PieceCodes[] = {Empty, WhiteMan, BlackMan, WhiteKing, BlackKing};

// The top-left corner of the square of a cell, White at the bottom.
inline QPoint SquareCorner(std::uint8_t cell) {
    const int p = SquareNumbers[cell];
    return {BoardLeft + SquareSize * ((p - 1) % 8), BoardTop + SquareSize * ((p - 1) / 8)};
}

}  // namespace korvel

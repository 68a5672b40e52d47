// The board's look: squares, pieces and marks drawn as vectors in a 48-unit
// square, scaled to the square they are drawn in, so that they stay sharp
// at every size and on screens of any pixel density.
#pragma once

#include <QColor>
#include <QRectF>
#include <cstdint>

class QPainter;

namespace korvel {

inline const QColor DarkSquareColour(138, 88, 52);
inline const QColor LightSquareColour(232, 204, 158);
inline const QColor FrameColour(60, 35, 18);

// The kinds of mark a square can bear.
enum class SquareMark : std::uint8_t { LastMove, Selected, Target, Capture, Pin, Hint };

void PaintPiece(QPainter& painter, const QRectF& square, std::uint8_t piece, double opacity = 1.0);
void PaintMark(QPainter& painter, const QRectF& square, SquareMark mark);

}  // namespace korvel

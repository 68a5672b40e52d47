// Keeping a window where the player can reach it.
#pragma once

#include <QRect>

namespace korvel {

// The frame moved, and shrunk where it must be, to lie wholly within the
// screen's available area.
QRect FitOnScreen(const QRect& frame, const QRect& available);

}  // namespace korvel

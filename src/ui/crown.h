// A king's crown, drawn in a square's own 48-unit coordinates over the man
// it crowns. The board and the pictures tool both draw it from here, so that
// the two never come to show different kings.
#pragma once

class QPainter;

namespace korvel {

void PaintCrown(QPainter& painter);

}  // namespace korvel

#include "ui/onscreen.h"

#include <algorithm>

namespace korvel {

QRect FitOnScreen(const QRect& frame, const QRect& available) {
    if (available.isEmpty()) return frame;
    QRect fitted(frame.topLeft(), frame.size().boundedTo(available.size()));
    fitted.moveLeft(std::clamp(fitted.left(), available.left(), available.right() + 1 - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), available.top(), available.bottom() + 1 - fitted.height()));
    return fitted;
}

}  // namespace korvel

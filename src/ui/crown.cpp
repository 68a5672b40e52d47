#include "ui/crown.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace korvel {

void PaintCrown(QPainter& p) {
    constexpr double base = 30;
    QPainterPath crown;
    crown.moveTo(13, base);
    crown.lineTo(12, 17);
    crown.lineTo(17.5, 23);
    crown.lineTo(24, 14);
    crown.lineTo(30.5, 23);
    crown.lineTo(36, 17);
    crown.lineTo(35, base);
    crown.closeSubpath();
    QLinearGradient gold(0, 14, 0, base);
    gold.setColorAt(0.0, QColor(255, 236, 140));
    gold.setColorAt(0.5, QColor(232, 180, 40));
    gold.setColorAt(1.0, QColor(170, 110, 10));
    p.setPen(QPen(QColor(80, 50, 0), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(gold);
    p.drawPath(crown);
    // The band and the three pearls on the points.
    p.setBrush(QColor(200, 140, 20));
    p.drawRoundedRect(QRectF(13, base - 1, 22, 4), 1.2, 1.2);
    p.setBrush(QColor(255, 245, 200));
    for (const QPointF& pearl : {QPointF(12, 16.5), QPointF(24, 13.5), QPointF(36, 16.5)})
        p.drawEllipse(pearl, 1.8, 1.8);
}

}  // namespace korvel

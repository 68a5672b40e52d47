#include "ui/reviewgraph.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

// Beyond three men either way the game is decided for the eye.
constexpr std::int32_t Clamp = 300;
constexpr int Margin = 4;

}  // namespace

QColor MarkColour(MoveMark mark) {
    switch (mark) {
        case MoveMark::Only: return {0x1f, 0x8a, 0x4c};
        case MoveMark::Inaccuracy: return {0xd4, 0xa0, 0x00};
        case MoveMark::Mistake: return {0xe0, 0x6c, 0x00};
        case MoveMark::Blunder: return {0xd0, 0x20, 0x20};
        case MoveMark::None: break;
    }
    return {};
}

ReviewGraph::ReviewGraph(QWidget* parent) : QWidget(parent) {
    setObjectName("ReviewGraph");
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ReviewGraph::SetReview(const GameReview& review) {
    points_.assign(review.Plies.size() + 1, Point{});
    for (std::size_t k = 0; k < review.Plies.size(); ++k) {
        const PlyReview& ply = review.Plies[k];
        if (!ply.Analysed) continue;
        if (k == 0) points_[0].Score = ply.Before;
        points_[k + 1].Score = ply.After;
        points_[k + 1].Mark = ply.Mark;
    }
    update();
}

void ReviewGraph::SetCurrent(std::int32_t ply) {
    current_ = ply;
    update();
}

double ReviewGraph::XOf(std::int32_t ply) const {
    const double width = std::max(1, this->width() - 2 * Margin);
    return Margin + (Plies() == 0 ? 0.0 : width * ply / Plies());
}

double ReviewGraph::YOf(std::int32_t score) const {
    const double half = std::max(1, height() - 2 * Margin) / 2.0;
    return Margin + half - half * std::clamp(score, -Clamp, Clamp) / Clamp;
}

std::int32_t ReviewGraph::PlyAt(QPointF point) const {
    if (Plies() == 0) return 0;
    const double width = std::max(1, this->width() - 2 * Margin);
    const auto ply = static_cast<std::int32_t>(std::lround((point.x() - Margin) * Plies() / width));
    return std::clamp(ply, 0, Plies());
}

void ReviewGraph::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit PlyClicked(PlyAt(event->position()));
}

void ReviewGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Black's side below, White's above: the area under the curve is White's.
    painter.fillRect(rect(), QColor(0x3a, 0x3a, 0x3a));
    const double zero = YOf(0);

    // Each run of analysed plies is one filled area.
    std::int32_t ply = 0;
    while (ply <= Plies()) {
        if (!points_[static_cast<std::size_t>(ply)].Score) {
            ++ply;
            continue;
        }
        QPainterPath line;
        const std::int32_t first = ply;
        line.moveTo(XOf(ply), YOf(*points_[static_cast<std::size_t>(ply)].Score));
        for (++ply; ply <= Plies() && points_[static_cast<std::size_t>(ply)].Score; ++ply)
            line.lineTo(XOf(ply), YOf(*points_[static_cast<std::size_t>(ply)].Score));
        QPainterPath area = line;
        area.lineTo(XOf(ply - 1), height());
        area.lineTo(XOf(first), height());
        area.closeSubpath();
        painter.fillPath(area, QColor(0xf2, 0xf0, 0xe8));
        painter.strokePath(line, QPen(QColor(0x9a, 0x7b, 0x4f), 1.5));
    }
    painter.setPen(QPen(QColor(0x88, 0x88, 0x88), 1, Qt::DashLine));
    painter.drawLine(QPointF(0, zero), QPointF(width(), zero));

    painter.setPen(QPen(QColor(0x3c, 0x78, 0xd8), 2));
    painter.drawLine(QPointF(XOf(current_), 0), QPointF(XOf(current_), height()));

    painter.setPen(QPen(Qt::black, 1));
    for (std::int32_t k = 1; k <= Plies(); ++k) {
        const Point& point = points_[static_cast<std::size_t>(k)];
        if (!point.Score || point.Mark == MoveMark::None) continue;
        painter.setBrush(MarkColour(point.Mark));
        painter.drawEllipse(QPointF(XOf(k), YOf(*point.Score)), 4.5, 4.5);
    }
}

}  // namespace korvel

// The evaluation over a reviewed game: one point per ply (the position after
// it, ply 0 the start), White's advantage up and clamped to a few men, the
// marked moves as coloured dots, the ply shown as a line. A click asks for
// the ply under it.
#pragma once

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "review/review.h"

namespace korvel {

// The colour a mark is shown in, here and in the move list.
QColor MarkColour(MoveMark mark);

class ReviewGraph : public QWidget {
    Q_OBJECT
public:
    explicit ReviewGraph(QWidget* parent = nullptr);

    // The review of a game of review.Plies.size() plies.
    void SetReview(const GameReview& review);
    void SetCurrent(std::int32_t ply);
    std::int32_t Plies() const { return static_cast<std::int32_t>(points_.size()) - 1; }
    // The ply nearest a point of the widget.
    std::int32_t PlyAt(QPointF point) const;

    QSize sizeHint() const override { return {280, 120}; }
    QSize minimumSizeHint() const override { return {120, 60}; }

signals:
    void PlyClicked(std::int32_t ply);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Point {
        std::optional<std::int32_t> Score;  // White's, when analysed
        MoveMark Mark = MoveMark::None;     // of the move that led here
    };
    double XOf(std::int32_t ply) const;
    double YOf(std::int32_t score) const;

    std::vector<Point> points_{Point{}};
    std::int32_t current_ = 0;
};

}  // namespace korvel

#include "ui/boardpaint.h"

#include <QPainter>
#include <QPolygonF>
#include <QRadialGradient>

#include "engine/pieces_and_moves.h"
#include "ui/crown.h"

namespace korvel {

namespace {

constexpr double Unit = 48.0;
constexpr double PieceRadius = 18.5;
const QPointF Centre(24, 24);

struct PieceColours {
    QColor light;  // top-left of the face
    QColor body;
    QColor edge;    // bottom-right of the face and the disc's side
    QColor rim;     // outline
    QColor groove;  // the turned ring on the face
    QColor shine;
};

const PieceColours WhitePiece{QColor(255, 252, 242), QColor(238, 228, 205), QColor(196, 182, 152),
                              QColor(92, 78, 56),    QColor(170, 154, 124), QColor(255, 255, 255, 170)};
const PieceColours BlackPiece{QColor(95, 92, 90), QColor(48, 46, 45),  QColor(18, 17, 17),
                              QColor(5, 5, 5),    QColor(100, 96, 92), QColor(255, 255, 255, 80)};

// Draws in the square's own 48-unit coordinates.
class InSquare {
public:
    InSquare(QPainter& painter, const QRectF& square) : painter_(painter) {
        painter_.save();
        painter_.translate(square.topLeft());
        painter_.scale(square.width() / Unit, square.height() / Unit);
        painter_.setRenderHint(QPainter::Antialiasing);
    }
    ~InSquare() { painter_.restore(); }
    InSquare(const InSquare&) = delete;
    InSquare& operator=(const InSquare&) = delete;

private:
    QPainter& painter_;
};

void PaintMan(QPainter& p, const PieceColours& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawEllipse(Centre + QPointF(0.8, 1.6), PieceRadius + 0.6, PieceRadius + 0.6);
    // The side of the disc, seen below its face.
    p.setBrush(c.edge);
    p.setPen(QPen(c.rim, 1.2));
    p.drawEllipse(Centre + QPointF(0, 0.8), PieceRadius - 0.4, PieceRadius - 0.4);
    QRadialGradient face(Centre + QPointF(-6, -7), PieceRadius * 1.5);
    face.setColorAt(0.0, c.light);
    face.setColorAt(0.55, c.body);
    face.setColorAt(1.0, c.edge);
    p.setBrush(face);
    p.drawEllipse(Centre + QPointF(0, -0.6), PieceRadius - 1.2, PieceRadius - 1.2);
    // Turned rings on the face: a groove and its lit edge.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.groove, 1.4));
    p.drawEllipse(Centre + QPointF(0, -0.6), 12.0, 12.0);
    p.setPen(QPen(c.shine, 1.0));
    p.drawEllipse(Centre + QPointF(0.4, 0.0), 12.0, 12.0);
    p.setPen(QPen(c.groove, 1.0));
    p.drawEllipse(Centre + QPointF(0, -0.6), 6.5, 6.5);
    QRadialGradient shine(Centre + QPointF(-7, -8), 7);
    shine.setColorAt(0.0, c.shine);
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(Centre + QPointF(-7, -8), 7, 7);
}

// A frame in the outer band of the square, which round pieces leave free.
void Frame(QPainter& p, const QColor& colour, double width, double inset, double radius) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    const double h = inset + width / 2;
    p.drawRoundedRect(QRectF(h, h, Unit - 2 * h, Unit - 2 * h), radius, radius);
}

void Corners(QPainter& p, const QColor& outer, const QColor& inner) {
    constexpr double arm = 13, e = 2.0, f = Unit - 2.0;
    for (int pass = 0; pass < 2; ++pass) {
        p.setPen(QPen(pass == 0 ? outer : inner, pass == 0 ? 4.0 : 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPolyline(QPolygonF{{QPointF(e, e + arm), QPointF(e, e), QPointF(e + arm, e)}});
        p.drawPolyline(QPolygonF{{QPointF(f - arm, e), QPointF(f, e), QPointF(f, e + arm)}});
        p.drawPolyline(QPolygonF{{QPointF(e, f - arm), QPointF(e, f), QPointF(e + arm, f)}});
        p.drawPolyline(QPolygonF{{QPointF(f - arm, f), QPointF(f, f), QPointF(f, f - arm)}});
    }
}

}  // namespace

void PaintPiece(QPainter& painter, const QRectF& square, std::uint8_t piece, double opacity) {
    if (piece != WhiteMan && piece != BlackMan && piece != WhiteKing && piece != BlackKing) return;
    const InSquare in(painter, square);
    painter.setOpacity(opacity);
    PaintMan(painter, (piece & WhiteMan) != 0 ? WhitePiece : BlackPiece);
    if (piece == WhiteKing || piece == BlackKing) PaintCrown(painter);
}

void PaintMark(QPainter& painter, const QRectF& square, SquareMark mark) {
    const InSquare in(painter, square);
    switch (mark) {
        case SquareMark::LastMove: Corners(painter, QColor(110, 70, 0), QColor(255, 196, 40)); break;
        case SquareMark::Selected:
            Frame(painter, QColor(20, 80, 20), 4.0, 0.0, 5);
            Frame(painter, QColor(110, 230, 90), 2.0, 1.0, 4);
            break;
        case SquareMark::Target:
            Frame(painter, QColor(20, 80, 20), 3.0, 0.0, 5);
            painter.setPen(QPen(QColor(20, 80, 20), 1.5));
            painter.setBrush(QColor(110, 230, 90));
            painter.drawEllipse(Centre, 6, 6);
            break;
        case SquareMark::Capture:
            Frame(painter, QColor(120, 10, 10), 4.0, 0.0, 2);
            Frame(painter, QColor(240, 60, 50), 2.0, 1.0, 1);
            break;
        case SquareMark::Pin:
            painter.setPen(QPen(QColor(20, 60, 120), 1.5));
            painter.setBrush(QColor(90, 170, 250));
            painter.drawEllipse(Centre, 8, 8);
            break;
        case SquareMark::Hint: Corners(painter, QColor(10, 40, 110), QColor(80, 160, 255)); break;
    }
}

}  // namespace korvel

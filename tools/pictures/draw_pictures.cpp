// Draws the nine bitmaps of a board made of pictures into a folder. The
// window paints its board itself and reads none of them; the kings wear its
// crown all the same:
//
//   draw_pictures OUTPUT_FOLDER
//
// Such a board draws every 48x48 picture with its bottom-left pixel's colour
// left out, a hard cut-out with no partial transparency. So each picture is
// drawn antialiased on a transparent canvas and then flattened: pixels the
// drawing barely touches become the key colour, the rest are blended over the
// colour of the dark square they will stand on. Edges thus melt into the board
// instead of showing a fringe of the key colour.
//
// Layers, bottom to top: the board, the selection marker, the last-move
// markers, the capture markers, then the square pictures (an empty square or
// a piece). Markers therefore live in the outer band of the square, which the
// round pieces leave free, and the empty square is a single colour (its own
// key), so that markers beneath it show through.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QString>
#include <cmath>
#include <cstdio>

#include "ui/crown.h"

namespace {

constexpr int Square = 48;
constexpr int BoardSize = 8 * Square;

// Walnut dark squares and maple light squares.
const QColor DarkSquare(138, 88, 52);
const QColor LightSquare(232, 204, 158);
// Key of the pieces and markers: a colour no drawing uses.
const QColor Key(255, 0, 255);
// Coverage below which a pixel is left out rather than blended.
constexpr int CoverageCut = 40;

// Deterministic value noise in 0..1, smooth between lattice points.
double Hash(int x, int y, int seed) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 static_cast<unsigned>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double Noise(double x, double y, int seed) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    const double sx = fx * fx * (3 - 2 * fx);
    const double sy = fy * fy * (3 - 2 * fy);
    const double top = Hash(x0, y0, seed) * (1 - sx) + Hash(x0 + 1, y0, seed) * sx;
    const double bottom = Hash(x0, y0 + 1, seed) * (1 - sx) + Hash(x0 + 1, y0 + 1, seed) * sx;
    return top * (1 - sy) + bottom * sy;
}

// Grain brightness factor around 1 for a pixel of a square; the grain runs
// along x or along y, so neighbouring squares look like separate pieces of
// wood.
double Grain(double along, double across, int seed, double strength) {
    const double warp = 3.0 * Noise(along / 40.0, across / 9.0, seed);
    const double rings = std::sin((across + warp * 4.0) * 0.9 + Noise(along / 25.0, across / 3.0, seed + 7) * 2.5);
    const double fleck = Noise(along / 6.0, across / 1.5, seed + 13) - 0.5;
    return 1.0 + strength * (0.6 * rings + 0.8 * fleck);
}

QColor Scaled(const QColor& c, double f) {
    auto ch = [f](int v) { return std::clamp(static_cast<int>(std::lround(v * f)), 0, 255); };
    return QColor(ch(c.red()), ch(c.green()), ch(c.blue()));
}

QImage DrawBoard() {
    QImage board(BoardSize, BoardSize, QImage::Format_RGB32);
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            // With White at the bottom, a1 (bottom left) is dark.
            const bool dark = (row + col) % 2 == 1;
            const bool alongX = (row + col * 3) % 4 < 2;
            const int seed = row * 8 + col + 1;
            for (int y = 0; y < Square; ++y) {
                for (int x = 0; x < Square; ++x) {
                    const double along = alongX ? x : y;
                    const double across = alongX ? y : x;
                    const double f = dark ? Grain(along, across, seed, 0.035) : Grain(along, across, seed, 0.05);
                    board.setPixelColor(col * Square + x, row * Square + y, Scaled(dark ? DarkSquare : LightSquare, f));
                }
            }
        }
    }
    QPainter p(&board);
    p.setRenderHint(QPainter::Antialiasing);
    // A fine bevel on each light square: light above and left, shade below
    // and right, so the squares read as inlaid pieces.
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            if ((row + col) % 2 == 1) continue;
            const int x = col * Square;
            const int y = row * Square;
            p.setPen(QPen(QColor(255, 255, 255, 60), 1));
            p.drawLine(QPointF(x + 0.5, y + 0.5), QPointF(x + Square - 0.5, y + 0.5));
            p.drawLine(QPointF(x + 0.5, y + 0.5), QPointF(x + 0.5, y + Square - 0.5));
            p.setPen(QPen(QColor(90, 55, 25, 70), 1));
            p.drawLine(QPointF(x + 0.5, y + Square - 0.5), QPointF(x + Square - 0.5, y + Square - 0.5));
            p.drawLine(QPointF(x + Square - 0.5, y + 0.5), QPointF(x + Square - 0.5, y + Square - 0.5));
        }
    }
    // The frame: a dark edge with a thin light line inside it.
    p.setPen(QPen(QColor(60, 35, 18), 2));
    p.drawRect(QRectF(1, 1, BoardSize - 2, BoardSize - 2));
    p.setPen(QPen(QColor(190, 150, 100, 120), 1));
    p.drawRect(QRectF(2.5, 2.5, BoardSize - 5, BoardSize - 5));
    return board;
}

QImage Canvas() {
    QImage image(Square, Square, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Flattens a drawing onto the dark square's colour, with the key where the
// drawing is absent; the bottom-left pixel always holds the key.
QImage Flatten(const QImage& drawing) {
    QImage out(Square, Square, QImage::Format_RGB32);
    for (int y = 0; y < Square; ++y) {
        for (int x = 0; x < Square; ++x) {
            const QColor c = drawing.pixelColor(x, y);
            const int a = c.alpha();
            QColor result = Key;
            if (a >= CoverageCut) {
                auto mix = [a](int top, int under) { return (top * a + under * (255 - a) + 127) / 255; };
                result = QColor(mix(c.red(), DarkSquare.red()), mix(c.green(), DarkSquare.green()),
                                mix(c.blue(), DarkSquare.blue()));
                if (result == Key) result = result.darker(101);
            }
            out.setPixelColor(x, y, result);
        }
    }
    out.setPixelColor(0, Square - 1, Key);
    return out;
}

// A marker frame in the outer band of the square, which round pieces leave
// free: it shows around a piece standing on the square.
void Frame(QPainter& p, const QColor& colour, double width, double inset, double radius) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    const double h = inset + width / 2;
    p.drawRoundedRect(QRectF(h, h, Square - 2 * h, Square - 2 * h), radius, radius);
}

// Selection and targets: a green frame; the dot in the middle is seen on an
// empty target square and hidden under the selected piece.
QImage DrawSelectionMarker() {
    QImage image = Canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Frame(p, QColor(20, 80, 20), 4.0, 0.0, 5);
    Frame(p, QColor(110, 230, 90), 2.0, 1.0, 4);
    p.setPen(QPen(QColor(20, 80, 20), 1.5));
    p.setBrush(QColor(110, 230, 90));
    p.drawEllipse(QPointF(24, 24), 6, 6);
    p.end();
    return Flatten(image);
}

// A piece about to be captured: red corners with a red frame.
QImage DrawCaptureMarker() {
    QImage image = Canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Frame(p, QColor(120, 10, 10), 4.0, 0.0, 2);
    Frame(p, QColor(240, 60, 50), 2.0, 1.0, 1);
    // Corner wedges make it read as a warning even where a frame is half hidden.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 60, 50));
    const QPointF corners[4][3] = {{{0, 0}, {11, 0}, {0, 11}},
                                   {{48, 0}, {37, 0}, {48, 11}},
                                   {{0, 48}, {11, 48}, {0, 37}},
                                   {{48, 48}, {37, 48}, {48, 37}}};
    for (const auto& c : corners) p.drawPolygon(c, 3);
    p.end();
    return Flatten(image);
}

// The last move: amber corner brackets, lighter than the selection's frame so
// the two never read alike.
QImage DrawLastMoveMarker() {
    QImage image = Canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double arm = 13;
    for (int pass = 0; pass < 2; ++pass) {
        p.setPen(pass == 0 ? QPen(QColor(110, 70, 0), 4.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
                           : QPen(QColor(255, 196, 40), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        const double e = 2.0;
        const double f = Square - 2.0;
        p.drawPolyline(QVector<QPointF>{{e, e + arm}, {e, e}, {e + arm, e}});
        p.drawPolyline(QVector<QPointF>{{f - arm, e}, {f, e}, {f, e + arm}});
        p.drawPolyline(QVector<QPointF>{{e, f - arm}, {e, f}, {e + arm, f}});
        p.drawPolyline(QVector<QPointF>{{f - arm, f}, {f, f}, {f, f - arm}});
    }
    p.end();
    return Flatten(image);
}

// The empty dark square: one colour, its own key, so the window draws none
// of it and the board (and any marker beneath) shows through.
QImage DrawEmptySquare() {
    QImage image(Square, Square, QImage::Format_RGB32);
    image.fill(DarkSquare);
    return image;
}

struct PieceColours {
    QColor light;  // top-left of the body
    QColor body;
    QColor edge;    // bottom-right of the body
    QColor rim;     // outline
    QColor groove;  // the turned ring on the face
    QColor shine;
};

const PieceColours WhitePiece{QColor(255, 252, 242), QColor(238, 228, 205), QColor(196, 182, 152),
                              QColor(92, 78, 56),    QColor(170, 154, 124), QColor(255, 255, 255, 170)};
const PieceColours BlackPiece{QColor(95, 92, 90), QColor(48, 46, 45),  QColor(18, 17, 17),
                              QColor(5, 5, 5),    QColor(100, 96, 92), QColor(255, 255, 255, 80)};

constexpr double PieceRadius = 18.5;
const QPointF Centre(24, 24);

void DrawMan(QPainter& p, const PieceColours& c) {
    // Soft shadow to the lower right, kept inside the band the markers leave.
    p.setPen(Qt::NoPen);
    for (int i = 3; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 30));
        p.drawEllipse(Centre + QPointF(0.8, 1.2), PieceRadius + 0.3 * i, PieceRadius + 0.3 * i);
    }
    // The side of the disc, seen below its face.
    p.setBrush(c.edge);
    p.setPen(QPen(c.rim, 1.2));
    p.drawEllipse(Centre + QPointF(0, 0.8), PieceRadius - 0.4, PieceRadius - 0.4);
    // The face.
    QRadialGradient face(Centre + QPointF(-6, -7), PieceRadius * 1.5);
    face.setColorAt(0.0, c.light);
    face.setColorAt(0.55, c.body);
    face.setColorAt(1.0, c.edge);
    p.setBrush(face);
    p.setPen(QPen(c.rim, 1.2));
    p.drawEllipse(Centre + QPointF(0, -0.6), PieceRadius - 1.2, PieceRadius - 1.2);
    // Turned rings on the face: a groove and its lit edge.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.groove, 1.4));
    p.drawEllipse(Centre + QPointF(0, -0.6), 12.0, 12.0);
    p.setPen(QPen(c.shine, 1.0));
    p.drawEllipse(Centre + QPointF(0.4, 0.0), 12.0, 12.0);
    p.setPen(QPen(c.groove, 1.0));
    p.drawEllipse(Centre + QPointF(0, -0.6), 6.5, 6.5);
    // A highlight on the upper left.
    QRadialGradient shine(Centre + QPointF(-7, -8), 7);
    shine.setColorAt(0.0, c.shine);
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(Centre + QPointF(-7, -8), 7, 7);
}

QImage DrawPiece(const PieceColours& colours, bool king) {
    QImage image = Canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawMan(p, colours);
    if (king) korvel::PaintCrown(p);
    p.end();
    return Flatten(image);
}

bool Save(const QImage& image, const QString& folder, const char* name) {
    const QString path = folder + "/" + name;
    // Pictures are stored as 24-bit bitmaps.
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_pictures OUTPUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    bool ok = Save(DrawBoard(), folder, "pole.bmp");
    ok = Save(DrawSelectionMarker(), folder, "v1.bmp") && ok;
    ok = Save(DrawCaptureMarker(), folder, "v2.bmp") && ok;
    ok = Save(DrawLastMoveMarker(), folder, "v3.bmp") && ok;
    ok = Save(DrawEmptySquare(), folder, "pp.bmp") && ok;
    ok = Save(DrawPiece(WhitePiece, false), folder, "wm.bmp") && ok;
    ok = Save(DrawPiece(BlackPiece, false), folder, "bm.bmp") && ok;
    ok = Save(DrawPiece(WhitePiece, true), folder, "wk.bmp") && ok;
    ok = Save(DrawPiece(BlackPiece, true), folder, "bk.bmp") && ok;
    return ok ? 0 : 1;
}

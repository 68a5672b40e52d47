#include "ui/boardview.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "engine/position.h"
#include "ui/boardpaint.h"

namespace korvel {

namespace {

constexpr int FrameTicksMs = 15;
constexpr int MinimumSquare = 28;
constexpr int PreferredSquare = 64;

// The cell of each square number 1..64 (0 for light squares).
constexpr std::array<std::uint8_t, 65> CellOfSquare = [] {
    std::array<std::uint8_t, 65> cells{};
    for (std::uint8_t cell = 0; cell < BoardCells; ++cell)
        if (SquareNumbers[cell] != 0) cells[SquareNumbers[cell]] = cell;
    return cells;
}();

bool InSet(std::uint64_t set, std::uint8_t cell) { return (set >> cell & 1) != 0; }

}  // namespace

BoardView::BoardView(QWidget* parent) : QWidget(parent) {
    setObjectName("Board");
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    animationTimer_.setInterval(FrameTicksMs);
    connect(&animationTimer_, &QTimer::timeout, this, [this] {
        if (AnimationProgress() >= 1.0) {
            if (shownMove_ + 1 < moves_.size())
                StartShowing(shownMove_ + 1);
            else
                animationTimer_.stop();
        }
        update();
    });
}

QSize BoardView::sizeHint() const {
    const int side = 8 * PreferredSquare + 2 * (PreferredSquare * 2 / 5);
    return {side, side};
}

QSize BoardView::minimumSizeHint() const {
    const int side = 8 * MinimumSquare + 2 * 14;
    return {side, side};
}

int BoardView::SquareSize() const {
    const int room = std::min(width(), height());
    // Eight squares and a band for the coordinates on either side, the band
    // two fifths of a square but never too narrow for its figures.
    return std::max(1, std::min(room * 5 / 44, (room - 28) / 8));
}

int BoardView::Margin() const { return std::max(14, SquareSize() * 2 / 5); }

QRect BoardView::BoardRect() const {
    const int side = 8 * SquareSize();
    return {(width() - side) / 2, (height() - side) / 2, side, side};
}

QPoint BoardView::SquareCorner(int column, int row) const {
    const QRect board = BoardRect();
    return {board.left() + column * SquareSize(), board.top() + row * SquareSize()};
}

QRect BoardView::SquareRect(std::uint8_t cell) const {
    if (cell >= BoardCells || SquareNumbers[cell] == 0) return {};
    int number = SquareNumbers[cell];
    if (!picture_.WhiteAtBottom) number = 65 - number;
    return {SquareCorner((number - 1) % 8, (number - 1) / 8), QSize(SquareSize(), SquareSize())};
}

std::uint8_t BoardView::CellAt(QPointF point) const {
    const QRect board = BoardRect();
    if (!board.contains(point.toPoint())) return 0;
    const int column = static_cast<int>(point.x() - board.left()) / SquareSize();
    const int row = static_cast<int>(point.y() - board.top()) / SquareSize();
    if (column < 0 || column > 7 || row < 0 || row > 7) return 0;
    int number = row * 8 + column + 1;
    if (!picture_.WhiteAtBottom) number = 65 - number;
    return CellOfSquare[static_cast<std::size_t>(number)];
}

void BoardView::SetPicture(const BoardPicture& picture) {
    // A new picture that is not the end of the move being shown cuts the
    // move short.
    if (picture != picture_) animationTimer_.stop();
    picture_ = picture;
    update();
}

void BoardView::Animate(const MoveAnimation& animation, int milliseconds) {
    MoveAnimation timed = animation;
    timed.Milliseconds = milliseconds;
    AnimateInTurn({timed});
}

void BoardView::AnimateInTurn(std::vector<MoveAnimation> moves) {
    animationTimer_.stop();
    std::erase_if(moves, [](const MoveAnimation& move) { return move.Milliseconds <= 0 || move.Path.Count < 2; });
    if (moves.empty()) return;
    moves_ = std::move(moves);
    animationTimer_.start();
    StartShowing(0);
    update();
}

void BoardView::StartShowing(std::size_t move) {
    shownMove_ = move;
    animationClock_.start();
    emit AnimatedMoveStarted(static_cast<int>(move));
}

double BoardView::AnimationProgress() const {
    if (!animationTimer_.isActive() || Shown().Milliseconds <= 0) return 1.0;
    return std::min(1.0, static_cast<double>(animationClock_.elapsed()) / Shown().Milliseconds);
}

// ---------------------------------------------------------------------------
// Painting

void BoardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintSquares(painter);
    PaintMarks(painter);
    PaintPieces(painter);
    PaintMovingPiece(painter);
    if (picture_.Coordinates) PaintCoordinates(painter);
}

void BoardView::PaintSquares(QPainter& painter) const {
    const QRect board = BoardRect();
    painter.fillRect(board.adjusted(-3, -3, 3, 3), FrameColour);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            painter.fillRect(QRect(SquareCorner(column, row), QSize(SquareSize(), SquareSize())),
                             (row + column) % 2 == 1 ? DarkSquareColour : LightSquareColour);
}

void BoardView::PaintMarks(QPainter& painter) const {
    const auto mark = [&](std::uint8_t cell, SquareMark kind) {
        if (cell != 0) PaintMark(painter, SquareRect(cell), kind);
    };
    mark(picture_.LastFrom, SquareMark::LastMove);
    mark(picture_.LastTo, SquareMark::LastMove);
    mark(picture_.HintFrom, SquareMark::Hint);
    mark(picture_.HintTo, SquareMark::Hint);
    mark(picture_.Selected, SquareMark::Selected);
    for (std::uint8_t cell : PlayableCells) {
        if (InSet(picture_.Targets, cell) && cell != picture_.Selected) mark(cell, SquareMark::Target);
        if (InSet(picture_.Pins, cell)) mark(cell, SquareMark::Pin);
        if (InSet(picture_.Captures, cell)) mark(cell, SquareMark::Capture);
    }
}

void BoardView::PaintPieces(QPainter& painter) const {
    const bool moving = AnimationProgress() < 1.0;
    const MoveAnimation& animation = Shown();
    const int ends = animation.Path.Count - 1;
    const std::uint8_t travelling = !moving               ? 0
                                    : animation.Backwards ? animation.Path.Cells[0]
                                                          : animation.Path.Cells[static_cast<std::size_t>(ends)];
    const auto& pieces = moving && animation.StillPieces ? *animation.StillPieces : picture_.Pieces;
    for (std::uint8_t cell : PlayableCells) {
        if (cell == travelling || (dragging_ && cell == pressed_)) continue;
        bool fading = false;
        for (int k = 0; moving && k < animation.CaptureCount; ++k) fading = fading || animation.Captured[k] == cell;
        if (!fading) PaintPiece(painter, SquareRect(cell), pieces[cell]);
    }
}

void BoardView::PaintMovingPiece(QPainter& painter) const {
    if (dragging_ && pressed_ != 0) {
        QRectF square(SquareRect(pressed_));
        square.moveCenter(dragPoint_);
        PaintPiece(painter, square, picture_.Pieces[pressed_]);
        return;
    }
    const double progress = AnimationProgress();
    if (progress >= 1.0) return;
    const MoveAnimation& animation = Shown();
    // Each jump of a capture takes its share of the time; the piece taken
    // on a jump fades while it is jumped.
    const int segments = animation.Path.Count - 1;
    const double along = progress * segments;
    const int segment = std::min(segments - 1, static_cast<int>(along));
    const double within = along - segment;
    const auto cellAt = [&animation, segments](int k) {
        return animation.Path.Cells[static_cast<std::size_t>(animation.Backwards ? segments - k : k)];
    };
    for (int k = 0; k < animation.CaptureCount; ++k) {
        const int jumped = animation.Backwards ? segments - 1 - k : k;
        double shown = segment < jumped ? 1.0 : segment > jumped ? 0.0 : 1.0 - within;
        if (animation.Backwards) shown = 1.0 - shown;
        PaintPiece(painter, SquareRect(animation.Captured[k]), animation.CapturedPieces[k], shown);
    }
    const QRectF from(SquareRect(cellAt(segment)));
    const QRectF to(SquareRect(cellAt(segment + 1)));
    const QRectF square = from.translated((to.topLeft() - from.topLeft()) * within);
    PaintPiece(painter, square, animation.Piece);
}

void BoardView::PaintCoordinates(QPainter& painter) const {
    const QRect board = BoardRect();
    const int band = std::min(Margin(), board.left());
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(std::clamp(band * 3 / 4, 9, 22));
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    for (int k = 0; k < 8; ++k) {
        const int file = picture_.WhiteAtBottom ? k : 7 - k;
        const int rank = picture_.WhiteAtBottom ? 8 - k : k + 1;
        const QRect letter(SquareCorner(k, 7) + QPoint(0, SquareSize() + 3), QSize(SquareSize(), band - 3));
        painter.drawText(letter, Qt::AlignCenter, QString(QChar('a' + file)));
        const QRect number(QPoint(board.left() - band, SquareCorner(0, k).y()), QSize(band - 3, SquareSize()));
        painter.drawText(number, Qt::AlignCenter, QString::number(rank));
    }
}

// ---------------------------------------------------------------------------
// The player's hand

void BoardView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    pressed_ = CellAt(event->position());
    pressPoint_ = event->position();
    dragging_ = false;
}

void BoardView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (event->buttons().testFlag(Qt::LeftButton) && pressed_ != 0) {
        const bool far = (event->position() - pressPoint_).manhattanLength() >= QApplication::startDragDistance();
        if (!dragging_ && far && picture_.Pieces[pressed_] != Empty) dragging_ = true;
        if (dragging_) {
            dragPoint_ = event->position();
            update();
        }
    }
    Hover(CellAt(event->position()));
}

void BoardView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    const std::uint8_t from = pressed_;
    const std::uint8_t at = CellAt(event->position());
    const bool dragged = dragging_;
    pressed_ = 0;
    dragging_ = false;
    if (dragged) {
        update();
        if (at != 0 && at != from) emit PieceDragged(from, at);
        return;
    }
    // A click is a press and a release on the same square, as with a button.
    if (from != 0 && at == from) emit SquareClicked(at);
}

void BoardView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double-click is no new click: the player meant
    // one square once, not a selection followed by a move to it.
    event->accept();
    pressed_ = 0;
    if (event->button() != Qt::LeftButton) return;
    if (const std::uint8_t cell = CellAt(event->position())) emit SquareDoubleClicked(cell);
}

void BoardView::leaveEvent(QEvent* event) {
    Hover(0);
    QWidget::leaveEvent(event);
}

void BoardView::Hover(std::uint8_t cell) {
    if (cell == hovered_) return;
    hovered_ = cell;
    emit SquareHovered(cell);
}

}  // namespace korvel

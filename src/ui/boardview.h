// The board as the player sees it: a widget that paints the squares, the
// pieces and the marks at whatever size it is given, and tells what the
// player did on it (a square clicked, a piece dragged). It judges nothing:
// the window decides what a click or a drag means.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/pieces_and_moves.h"
#include "game/movepath.h"

class QPainter;

namespace korvel {

// Everything the board shows, cell by cell in the engine's layout. A set of
// cells is a bit mask, bit x for cell x.
struct BoardPicture {
    std::array<std::uint8_t, BoardCells> Pieces{};
    bool WhiteAtBottom = true;
    bool Coordinates = true;
    std::uint8_t LastFrom = 0, LastTo = 0;  // 0: no last move
    std::uint8_t Selected = 0;
    std::uint64_t Targets = 0;   // where the selected piece may go
    std::uint64_t Captures = 0;  // the pieces the move under the mouse takes
    std::uint64_t Pins = 0;      // the squares of a capture route pinned so far
    std::uint8_t HintFrom = 0, HintTo = 0;

    bool operator==(const BoardPicture&) const = default;
};

// A move being shown as it is made: the piece travels along its path and
// the pieces it takes fade away one by one (or back in, played backwards).
struct MoveAnimation {
    std::uint8_t Piece = Empty;  // the piece that moves, as it starts
    MovePath Path;
    std::array<std::uint8_t, MaxCaptured> Captured{};
    std::array<std::uint8_t, MaxCaptured> CapturedPieces{};
    int CaptureCount = 0;
    bool Backwards = false;  // a move taken back: from its end to its start
    int Milliseconds = 0;
    // The pieces that stand still meanwhile, as they stand once the move is
    // made (or taken back); none: the picture's. A move shown before
    // another needs its own.
    std::optional<std::array<std::uint8_t, BoardCells>> StillPieces;
};

class BoardView : public QWidget {
    Q_OBJECT
public:
    explicit BoardView(QWidget* parent = nullptr);

    void SetPicture(const BoardPicture& picture);
    const BoardPicture& Picture() const { return picture_; }
    // Shows the move that led to the picture now set; milliseconds 0 shows
    // nothing but the picture.
    void Animate(const MoveAnimation& animation, int milliseconds);
    // Shows the moves that led to the picture now set one after another,
    // each for its own time.
    void AnimateInTurn(std::vector<MoveAnimation> moves);
    bool Animating() const { return animationTimer_.isActive(); }

    // Where a cell's square stands; empty for cells that are not squares.
    QRect SquareRect(std::uint8_t cell) const;
    // The cell of the square under a point; 0 off the dark squares.
    std::uint8_t CellAt(QPointF point) const;
    int SquareSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void SquareClicked(std::uint8_t cell);
    // The second press of a double-click, which is no click of its own.
    void SquareDoubleClicked(std::uint8_t cell);
    void PieceDragged(std::uint8_t from, std::uint8_t to);
    // The mouse came over another square; 0 when it left the dark squares.
    void SquareHovered(std::uint8_t cell);
    // A move of those animated in turn begins to be shown (0 for the first).
    void AnimatedMoveStarted(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The board's squares without the band of coordinates around them.
    QRect BoardRect() const;
    int Margin() const;
    QPoint SquareCorner(int column, int row) const;
    void PaintSquares(QPainter& painter) const;
    void PaintMarks(QPainter& painter) const;
    void PaintPieces(QPainter& painter) const;
    void PaintCoordinates(QPainter& painter) const;
    void PaintMovingPiece(QPainter& painter) const;
    double AnimationProgress() const;
    void Hover(std::uint8_t cell);

    const MoveAnimation& Shown() const { return moves_[shownMove_]; }
    void StartShowing(std::size_t move);

    BoardPicture picture_;
    std::vector<MoveAnimation> moves_{1};
    std::size_t shownMove_ = 0;
    QElapsedTimer animationClock_;
    QTimer animationTimer_;
    std::uint8_t pressed_ = 0;  // the square a left press began on
    QPointF pressPoint_;
    bool dragging_ = false;
    QPointF dragPoint_;
    std::uint8_t hovered_ = 0;
};

}  // namespace korvel

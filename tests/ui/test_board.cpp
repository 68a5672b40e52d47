// The board widget on its own (its squares at any size, what the mouse
// makes it tell, its painting and its moves in motion), and the window
// playing what the board tells it.
#include <QMouseEvent>
#include <QSignalSpy>

#include "engine/position.h"
#include "notation/io.h"
#include "ui/boardpaint.h"
#include "ui_fixture.h"

namespace korvel::testing {
namespace {

BoardPicture InitialPicture() {
    BoardPicture picture;
    for (int k = 0; k < 32; ++k) {
        const char c = InitialPosition[k];
        picture.Pieces[PlayableCells[k]] = c == 'w' ? WhiteMan : c == 'b' ? BlackMan : Empty;
    }
    return picture;
}

TEST(BoardWidget, SquaresStaySquareFillTheRoomAndMapBackToTheirCells) {
    BoardView board;
    BoardPicture picture = InitialPicture();
    for (QSize size : {QSize(300, 300), QSize(900, 500), QSize(500, 1100), QSize(1400, 1300)}) {
        board.resize(size);
        const int room = std::min(size.width(), size.height());
        const int square = board.SquareSize();
        EXPECT_LE(8 * square, room) << size.width() << "x" << size.height();
        EXPECT_GE(8 * square, room * 8 / 10) << "the board fills what it is given";
        for (bool whiteAtBottom : {true, false}) {
            picture.WhiteAtBottom = whiteAtBottom;
            board.SetPicture(picture);
            for (std::uint8_t cell : PlayableCells) {
                const QRect rect = board.SquareRect(cell);
                EXPECT_EQ(rect.width(), square);
                EXPECT_EQ(rect.height(), square);
                EXPECT_TRUE(board.rect().contains(rect));
                EXPECT_EQ(board.CellAt(QPointF(rect.center())), cell);
            }
        }
        // The coordinates stand outside the squares, never on them.
        const QRect a1 = board.SquareRect(36);
        EXPECT_GE(a1.left(), 14);
        EXPECT_LE(a1.bottom(), board.height() - 14);
        // A light square or the band around the board is no cell.
        EXPECT_EQ(board.CellAt(QPointF(board.SquareRect(36).center() + QPoint(square, 0))), 0);
        EXPECT_EQ(board.CellAt(QPointF(2, 2)), 0);
    }
    picture.WhiteAtBottom = true;
    board.SetPicture(picture);
    EXPECT_LT(board.SquareRect(36).left(), board.SquareRect(39).left()) << "a1 left of g1";
    EXPECT_GT(board.SquareRect(36).top(), board.SquareRect(5).top()) << "a1 below b8";
}

TEST(BoardWidget, TheMouseTellsClicksDragsDoubleClicksAndHovering) {
    BoardView board;
    board.resize(480, 480);
    board.SetPicture(InitialPicture());
    board.show();
    QSignalSpy clicks(&board, &BoardView::SquareClicked);
    QSignalSpy drags(&board, &BoardView::PieceDragged);
    QSignalSpy doubles(&board, &BoardView::SquareDoubleClicked);
    QSignalSpy hovers(&board, &BoardView::SquareHovered);
    const auto centre = [&board](int cell) { return board.SquareRect(static_cast<std::uint8_t>(cell)).center(); };

    QTest::mouseClick(&board, Qt::LeftButton, Qt::NoModifier, centre(28));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].value<std::uint8_t>(), 28);

    // A press on c3, carried to d4 and let go there: a drag, no click.
    QTest::mousePress(&board, Qt::LeftButton, Qt::NoModifier, centre(28));
    QMouseEvent move(QEvent::MouseMove, QPointF(centre(24)), board.mapToGlobal(QPointF(centre(24))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&board, &move);
    QTest::mouseRelease(&board, Qt::LeftButton, Qt::NoModifier, centre(24));
    ASSERT_EQ(drags.size(), 1);
    EXPECT_EQ(drags[0][0].value<std::uint8_t>(), 28);
    EXPECT_EQ(drags[0][1].value<std::uint8_t>(), 24);
    EXPECT_EQ(clicks.size(), 1);

    // Let go on another square without a drag: no click either.
    QTest::mousePress(&board, Qt::LeftButton, Qt::NoModifier, centre(23));
    QTest::mouseRelease(&board, Qt::LeftButton, Qt::NoModifier, centre(24));
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_EQ(drags.size(), 1) << "an empty square has nothing to drag";

    // A double-click: one click, then the second press told apart.
    QTest::mouseClick(&board, Qt::LeftButton, Qt::NoModifier, centre(38));
    QTest::mouseDClick(&board, Qt::LeftButton, Qt::NoModifier, centre(38));
    EXPECT_EQ(clicks.size(), 2);
    ASSERT_EQ(doubles.size(), 1);
    EXPECT_EQ(doubles[0][0].value<std::uint8_t>(), 38);

    hovers.clear();
    QTest::mouseMove(&board, centre(20));
    QTest::mouseMove(&board, QPoint(1, 1));
    ASSERT_GE(hovers.size(), 2);
    EXPECT_EQ(hovers[hovers.size() - 2][0].value<std::uint8_t>(), 20);
    EXPECT_EQ(hovers.back()[0].value<std::uint8_t>(), 0) << "off the dark squares";
}

// Painted, not scaled from fixed pictures: a screen of twice the pixel
// density gets twice the pixels.
TEST(BoardWidget, PaintsSquaresAndPiecesAtTheScreensPixelDensity) {
    BoardView board;
    board.resize(400, 400);
    board.SetPicture(InitialPicture());
    QImage image(board.size() * 2, QImage::Format_ARGB32);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    board.render(&image);
    const auto pixel = [&image](QPoint at) { return image.pixelColor(at * 2); };
    const QRect empty = board.SquareRect(23);  // b4
    EXPECT_EQ(pixel(empty.topLeft() + QPoint(empty.width() / 2, 1)), DarkSquareColour);
    EXPECT_GT(pixel(board.SquareRect(28).center()).lightness(), 150) << "a white man on c3";
    EXPECT_LT(pixel(board.SquareRect(5).center()).lightness(), 100) << "a black man on b8";
}

TEST(BoardWidget, AMoveIsShownMovingUntilItEndsOrTheNextPictureComes) {
    BoardView board;
    board.resize(400, 400);
    board.show();
    BoardPicture after = InitialPicture();
    after.Pieces[28] = Empty;
    after.Pieces[24] = WhiteMan;
    board.SetPicture(after);
    MoveAnimation animation;
    animation.Piece = WhiteMan;
    animation.Path.Cells[0] = 28;
    animation.Path.Cells[1] = 24;
    animation.Path.Count = 2;
    board.Animate(animation, 150);
    EXPECT_TRUE(board.Animating());
    EXPECT_TRUE(QTest::qWaitFor([&board] { return !board.Animating(); }, 2000));
    board.Animate(animation, 150);
    after.Pieces[16] = Empty;
    board.SetPicture(after);
    EXPECT_FALSE(board.Animating()) << "the next position cuts the move short";
    board.Animate(animation, 0);
    EXPECT_FALSE(board.Animating()) << "animation switched off";
}

using BoardPlay = ProgramTest;

TEST_F(BoardPlay, APieceDraggedToASquarePlaysTheMove) {
    StartProgram(NobodyPlays());
    emit BoardWidget()->PieceDragged(28, 24);  // c3 to d4
    ASSERT_EQ(Flow().Record().Ply(), 1);
    EXPECT_EQ(MoveToLongText(Flow().Record()[0].NextMove), "c3d4");
    EXPECT_FALSE(BoardWidget()->Animating()) << "a dropped piece is where it goes already";
    emit BoardWidget()->PieceDragged(17, 21);  // Black's h6 to g5
    EXPECT_EQ(Flow().Record().Ply(), 2);
    emit BoardWidget()->PieceDragged(29, 20);  // e3 to e5: no move, nothing played
    EXPECT_EQ(Flow().Record().Ply(), 2);
    emit BoardWidget()->PieceDragged(14, 19);  // not White's piece
    EXPECT_EQ(Flow().Record().Ply(), 2);
}

TEST_F(BoardPlay, MovesStepsAndTakeBacksAnimateWhileTheSettingIsOn) {
    QSettings().setValue("view/animation", true);
    StartProgram(NobodyPlays());
    ASSERT_TRUE(Actions().Animation->isChecked());
    ClickMove("c3d4");
    EXPECT_TRUE(BoardWidget()->Animating()) << "a move played by clicks";
    Click(Actions().StepBack);
    EXPECT_TRUE(BoardWidget()->Animating()) << "a step back";
    Click(Actions().StepForward);
    EXPECT_TRUE(BoardWidget()->Animating());
    Actions().Animation->trigger();
    EXPECT_FALSE(QSettings().value("view/animation").toBool());
    Click(Actions().StepBack);
    EXPECT_FALSE(BoardWidget()->Animating()) << "switched off";
}

}  // namespace
}  // namespace korvel::testing

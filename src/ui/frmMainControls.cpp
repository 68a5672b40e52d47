// Building the main window: its controls, where they stand, and what their
// events call.
#include <QGuiApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/frmMain.h"
#include "ui/frmMainLayout.h"
#include "ui/platform.h"

namespace korvel {

// CustomizeWindowHint drops the default frame hints, so only the buttons listed here are asked for
// and there is no maximize button. The body goes from the empty layout to the controls, then their
// captions, then the window's place, and starts the clockwork last.
TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("Form1");
    // The program's name until a game's title takes its place.
    setWindowTitle(QString::fromLatin1(ApplicationTitle));
    setFont(PlatformFont("Tahoma", 11));
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    // The menu bar sits above the client area, which keeps its size and
    // every control its place within it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Holds the window at the layout's size hint, so the player can't resize it. The controls have
    // fixed coordinates and would not follow a change of size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName("MenuBar");
    layout->setMenuBar(MenuBar);
    Client = new QWidget(this);
    Client->setObjectName("Client");
    Client->setFixedSize(ClientWidth, ClientHeight);
    layout->addWidget(Client);
    // The buttons are created without text, so RetranslateUi has to come after the calls that make
    // what it captions.
    CreateControls();
    CreateMenus();
    CreateCoordinates();
    RetranslateUi();
    UpdateRecordButtons();
    // Gives the window its final size now, because the centring below reads rect().
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // For a 700 by 440 window in a 1920 by 1040 area at the origin, the centres are (959, 519)
        // and (349, 219), so the window goes to (610, 300).
        move(area.center() - rect().center());
    }
    // Where the player left it last time, if that is still on a screen.
    const QPoint place = QSettings().value("main/place").toPoint();
    // A missing setting converts to (0, 0), which usually is on a screen, so contains() has to
    // tell it from a saved place. Only the window's top left corner is tested against the screens.
    if (QSettings().contains("main/place") && QGuiApplication::screenAt(place) != nullptr) move(place);
    RunHandler([this] { FormCreate(); });
    // Started last, so that no tick can arrive before FormCreate has run.
    Timer1->start();
}

// This body runs before the fields and the child widgets go, so FormDestroy still finds game_ and
// the controls. After it game_ is destroyed, and then QWidget deletes the children.
TForm1::~TForm1() {
    // No turn or tick may start while the window is being taken down.
    Timer1->stop();
    Timer2->stop();
    // The game's search ends before the window that hears of it.
    game_.CancelSearch();
    RunHandler([this] { FormDestroy(); });
}

// Makes a button without a caption, owned by Client, and files it under its number; the caller
// connects it. The number must be 1 to 14: the index is not checked, and slot 0 stays null.
QPushButton* TForm1::CreateButton(int number, int left, int top, int width) {
    auto* button = new QPushButton(Client);
    button->setObjectName(QStringLiteral("BitBtn%1").arg(number));
    button->setGeometry(left, top, width, 25);
    BitBtn[number] = button;
    return button;
}

// Positions are relative to Client, which as parent also deletes the images, boxes and buttons.
// Markers start hidden at the board's corner until they are given a cell.
void TForm1::CreateControls() {
    // Created bottom to top: later siblings are drawn over earlier ones, so
    // the markers lie beneath the pieces and the squares get the mouse.
    Pole = new TImage(Client, "Pole", BoardLeft, BoardTop, 384, 384);
    ImgFrom = new TImage(Client, "ImgFrom", BoardLeft, BoardTop, SquareSize, SquareSize);
    ImgFrom->hide();
    // No field keeps these images, so the name is what identifies them. The code enters it as a
    // number: a code of 5 gives "Fig5".
    for (std::uint8_t code : PieceCodes) {
        auto* holder = new TImage(Client, QStringLiteral("Fig%1").arg(code), BoardLeft, BoardTop,
                                  SquareSize, SquareSize);
        holder->hide();
    }
    LastFrom = new TImage(Client, "LastFrom", BoardLeft, BoardTop, SquareSize, SquareSize);
    LastTo = new TImage(Client, "LastTo", BoardLeft, BoardTop, SquareSize, SquareSize);
    LastFrom->hide();
    LastTo->hide();
    HintFrom = new TImage(Client, "HintFrom", BoardLeft, BoardTop, SquareSize, SquareSize);
    HintTo = new TImage(Client, "HintTo", BoardLeft, BoardTop, SquareSize, SquareSize);
    HintFrom->hide();
    HintTo->hide();
    for (std::size_t k = 0; k < PinMarkers.size(); ++k) {
        // Names count from 1 and the array from 0, so PinMarkers[0] is "Pin1".
        PinMarkers[k] = new TImage(Client, QStringLiteral("Pin%1").arg(k + 1), BoardLeft, BoardTop,
                                   SquareSize, SquareSize);
        PinMarkers[k]->hide();
    }
    for (int k = 1; k <= CaptureMarkers; ++k) {
        auto* marker = new TImage(Client, QStringLiteral("Cap%1").arg(k), BoardLeft, BoardTop,
                                  SquareSize, SquareSize);
        marker->hide();
    }
    for (std::uint8_t cell : PlayableCells) {
        const QPoint corner = SquareCorner(cell);
        auto* image = new TImage(Client, QStringLiteral("Image%1").arg(cell), corner.x(),
                                 corner.y(), SquareSize, SquareSize);
        // All squares share the same handlers, and the tag records which cell an image stands for.
        image->Tag = cell;
        connect(image, &TImage::Click, this, &TForm1::Image5Click);
        // Setting up, every click counts, however quick.
        connect(image, &TImage::DoubleClick, this, [this](TImage* square) {
            if (SetUp) Image5Click(square);
        });
        connect(image, &TImage::MouseMove, this, &TForm1::Image5MouseMove);
    }
    // The squares lie over the board picture, so this reports the mouse where no square covers it.
    connect(Pole, &TImage::MouseMove, this, &TForm1::PoleMouseMove);

    clockFont_ = PlatformFont("Microsoft Sans Serif", 29, true);
    // Pointers to the fields let one loop both fill and configure them. Without wrapping or scroll
    // bars a time that is too wide would be cut off, hence the smaller font for such times. The
    // margin of 1 leaves more of the box to the digits.
    for (QTextEdit** memo : {&Memo1, &Memo2}) {
        *memo = new QTextEdit(Client);
        (*memo)->setReadOnly(true);
        (*memo)->setFocusPolicy(Qt::NoFocus);
        (*memo)->setFont(clockFont_);
        (*memo)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        (*memo)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        (*memo)->setLineWrapMode(QTextEdit::NoWrap);
        (*memo)->document()->setDocumentMargin(1);
        (*memo)->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
        (*memo)->setPlainText("00:00:00");
    }
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(400, 8, 137, 41);
    Memo2->setObjectName("Memo2");
    // The right edge, 544 + 137 = 681, is also that of the button column, 552 + 129.
    Memo2->setGeometry(544, 8, 137, 41);

    ListBox1 = new QListWidget(Client);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setGeometry(400, 56, 145, 337);
    ListBox1->setFont(PlatformFont("Lucida Console", 15));
    // The list takes the keyboard after a click but is skipped by the Tab key.
    ListBox1->setFocusPolicy(Qt::ClickFocus);

    connect(CreateButton(1, 552, 56, 129), &QPushButton::clicked, this,
            &TForm1::BitBtn1Click);
    connect(CreateButton(2, 552, 88, 129), &QPushButton::clicked, this,
            &TForm1::BitBtn2Click);
    connect(CreateButton(3, 552, 112, 129), &QPushButton::clicked, this,
            &TForm1::BitBtn3Click);
    connect(CreateButton(4, 552, 144, 129), &QPushButton::clicked, this,
            &TForm1::BitBtn4Click);
    // Paired buttons overlap by one pixel, so their borders coincide: this one ends at 552 + 65 =
    // 617 and its neighbour starts at 616. The row below starts at 200, while this one ends at 176
    // + 25 = 201.
    connect(CreateButton(5, 552, 176, 65), &QPushButton::clicked, this,
            &TForm1::BitBtn5Click);
    connect(CreateButton(6, 616, 176, 65), &QPushButton::clicked, this,
            &TForm1::BitBtn6Click);
    connect(CreateButton(7, 552, 200, 65), &QPushButton::clicked, this,
            &TForm1::BitBtn7Click);
    connect(CreateButton(8, 616, 200, 65), &QPushButton::clicked, this,
            &TForm1::BitBtn8Click);
    // Qt emits this for row changes made by code too, which is what updatingList_ is there to tell
    // apart, and passes -1 when no row is current.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TForm1::ListBox1RowChanged);
    connect(CreateButton(9, 552, 232, 129), &QPushButton::clicked, this,
            &TForm1::BitBtn9Click);
    connect(CreateButton(10, 552, 256, 129), &QPushButton::clicked, this,
            &TForm1::BitBtn10Click);
    connect(CreateButton(11, 552, 280, 129), &QPushButton::clicked, this,
            &TForm1::BitBtn11Click);
    connect(CreateButton(12, 552, 304, 129), &QPushButton::clicked, this,
            &TForm1::BitBtn12Click);
    connect(CreateButton(13, 552, 336, 129), &QPushButton::clicked, this,
            &TForm1::BitBtn13Click);
    connect(CreateButton(14, 552, 368, 129), &QPushButton::clicked, this,
            &TForm1::BitBtn14Click);

    // Neither timer is started by a call here; the constructor starts Timer1 once everything is
    // built, and leaves Timer2 alone.
    Timer1 = CreateTimer(this, "Timer1", TimerInterval, false);
    Timer2 = CreateTimer(this, "Timer2", TimerInterval, false);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
}

}  // namespace korvel

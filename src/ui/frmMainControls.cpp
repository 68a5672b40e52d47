// Building the main window: its controls, where they stand, and what their
// events call.
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

#include "ui/frmMain.h"
#include "ui/frmMainLayout.h"
#include "ui/platform.h"

namespace korvel {

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("Form1");
    setFont(PlatformFont("Tahoma", 11));
    setFixedSize(ClientWidth, ClientHeight);
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(ClientWidth / 2, ClientHeight / 2));
    }
    CreateControls();
    InstallEngineHost(&host_);
    RunHandler([this] { FormCreate(); });
    Timer1->start();
}

TForm1::~TForm1() {
    // No turn or tick may start while the window is being taken down.
    Timer1->stop();
    Timer2->stop();
    RunHandler([this] { FormDestroy(); });
    InstallEngineHost(nullptr);
}

QPushButton* TForm1::CreateButton(int number, const char* caption, int left, int top, int width) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QStringLiteral("BitBtn%1").arg(number));
    button->setGeometry(left, top, width, 25);
    BitBtn[number] = button;
    return button;
}

void TForm1::CreateControls() {
    // Created bottom to top: later siblings are drawn over earlier ones, so
    // the markers lie beneath the pieces and the squares get the mouse.
    Pole = new TImage(this, "Pole", BoardLeft, BoardTop, 384, 384);
    ImgFrom = new TImage(this, "ImgFrom", BoardLeft, BoardTop, SquareSize, SquareSize);
    ImgFrom->hide();
    for (std::uint8_t code : PieceCodes) {
        auto* holder = new TImage(this, QStringLiteral("Fig%1").arg(code), BoardLeft, BoardTop,
                                  SquareSize, SquareSize);
        holder->hide();
    }
    LastFrom = new TImage(this, "LastFrom", BoardLeft, BoardTop, SquareSize, SquareSize);
    LastTo = new TImage(this, "LastTo", BoardLeft, BoardTop, SquareSize, SquareSize);
    LastFrom->hide();
    LastTo->hide();
    for (int k = 1; k <= CaptureMarkers; ++k) {
        auto* marker = new TImage(this, QStringLiteral("Cap%1").arg(k), BoardLeft, BoardTop,
                                  SquareSize, SquareSize);
        marker->hide();
    }
    for (std::uint8_t cell : PlayableCells) {
        const QPoint corner = SquareCorner(cell);
        auto* image = new TImage(this, QStringLiteral("Image%1").arg(cell), corner.x(),
                                 corner.y(), SquareSize, SquareSize);
        image->Tag = cell;
        connect(image, &TImage::Click, this, &TForm1::Image5Click);
        connect(image, &TImage::MouseMove, this, &TForm1::Image5MouseMove);
    }
    connect(Pole, &TImage::MouseMove, this, &TForm1::PoleMouseMove);

    const QFont clockFont = PlatformFont("Microsoft Sans Serif", 29, true);
    for (QTextEdit** memo : {&Memo1, &Memo2}) {
        *memo = new QTextEdit(this);
        (*memo)->setReadOnly(true);
        (*memo)->setFocusPolicy(Qt::NoFocus);
        (*memo)->setFont(clockFont);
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
    Memo2->setGeometry(544, 8, 137, 41);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setGeometry(400, 56, 145, 337);
    ListBox1->setFont(PlatformFont("Lucida Console", 15));
    ListBox1->setFocusPolicy(Qt::ClickFocus);

    connect(CreateButton(1, "Новая партия", 552, 56, 129), &QPushButton::clicked, this,
            &TForm1::BitBtn1Click);
    connect(CreateButton(2, "Открыть", 552, 88, 129), &QPushButton::clicked, this,
            &TForm1::BitBtn2Click);
    connect(CreateButton(3, "Сохранить", 552, 112, 129), &QPushButton::clicked, this,
            &TForm1::BitBtn3Click);
    connect(CreateButton(4, "Повернуть доску", 552, 144, 129), &QPushButton::clicked, this,
            &TForm1::BitBtn4Click);
    connect(CreateButton(5, "<", 552, 176, 65), &QPushButton::clicked, this,
            &TForm1::BitBtn5Click);
    connect(CreateButton(6, ">", 616, 176, 65), &QPushButton::clicked, this,
            &TForm1::BitBtn6Click);
    connect(CreateButton(7, "<<<", 552, 200, 65), &QPushButton::clicked, this,
            &TForm1::BitBtn7Click);
    connect(CreateButton(8, ">>>", 616, 200, 65), &QPushButton::clicked, this,
            &TForm1::BitBtn8Click);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TForm1::ListBox1RowChanged);
    connect(CreateButton(9, "Показать Output", 552, 232, 129), &QPushButton::clicked, this,
            &TForm1::BitBtn9Click);
    connect(CreateButton(10, "Анализ", 552, 256, 129), &QPushButton::clicked, this,
            &TForm1::BitBtn10Click);
    connect(CreateButton(11, "Ход компа", 552, 280, 129), &QPushButton::clicked, this,
            &TForm1::BitBtn11Click);
    connect(CreateButton(12, "Стоп", 552, 304, 129), &QPushButton::clicked, this,
            &TForm1::BitBtn12Click);
    connect(CreateButton(13, "О программе...", 552, 336, 129), &QPushButton::clicked, this,
            &TForm1::BitBtn13Click);
    connect(CreateButton(14, "Выход", 552, 368, 129), &QPushButton::clicked, this,
            &TForm1::BitBtn14Click);

    Timer1 = CreateTimer(this, "Timer1", TimerInterval, false);
    Timer2 = CreateTimer(this, "Timer2", TimerInterval, false);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    UpdateRecordButtons();
}

}  // namespace korvel

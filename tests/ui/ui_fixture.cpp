#include "ui_fixture.h"
#include "text/gameboard.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <fstream>

namespace korvel::testing {

namespace {

constexpr QRgb TransparentKey = qRgb(255, 0, 255);

struct TestPicture {
    const char* file;
    int size;
    QRgb colour;
};

// Each picture has its own colour so that a test can tell them apart.
constexpr TestPicture TestPictures[] = {
    {"pole.bmp", 384, qRgb(200, 160, 110)}, {"v1.bmp", 48, qRgb(255, 255, 0)},
    {"v2.bmp", 48, qRgb(255, 0, 0)},        {"v3.bmp", 48, qRgb(0, 200, 0)},
    {"pp.bmp", 48, qRgb(90, 60, 30)},       {"wm.bmp", 48, qRgb(250, 250, 250)},
    {"bm.bmp", 48, qRgb(20, 20, 20)},       {"wk.bmp", 48, qRgb(250, 250, 180)},
    {"bk.bmp", 48, qRgb(60, 20, 20)},
};

}  // namespace

Choice QuickComputer(int computer, int depth) {
    Choice choice;
    choice.computer = computer;
    choice.depthControl = true;
    choice.depth = depth;
    return choice;
}

Choice NobodyPlays(const QString& name) {
    Choice choice;
    choice.computer = 2;
    choice.name = name;
    return choice;
}

std::string Position(std::initializer_list<std::pair<int, char>> pieces, char side) {
    std::string text(32, '.');
    for (auto [cell, piece] : pieces)
        for (int k = 0; k < 32; ++k)
            if (PlayableCells[k] == cell) text[k] = piece;
    return text + side;
}

QRect SquareOf(int cell) {
    const int p = SquareNumbers[cell];
    return {8 + 48 * ((p - 1) % 8), 8 + 48 * ((p - 1) / 8), 48, 48};
}

void FillNewGameDialog(TForm4* dialog, const Choice& choice) {
    dialog->Edit1->setText(choice.name);
    QRadioButton* side[3] = {dialog->RadioButton2, dialog->RadioButton1, dialog->RadioButton3};
    side[choice.computer]->click();
    (choice.depthControl ? dialog->RadioButton5 : dialog->RadioButton4)->click();
    dialog->SpinEdit1->setValue(choice.minutes);
    dialog->SpinEdit2->setValue(choice.depth);
    dialog->CheckBox1->setChecked(choice.randomOpening);
    dialog->ClassicEngineBox->setChecked(choice.classicEngine);
    dialog->LevelBox->setCurrentIndex(choice.level);
    dialog->BitBtn1->click();
}

MessageBoxWatcher::MessageBoxWatcher() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        // The text as written, without what keeps its paths on one line.
        const QVariant written = box->property("plainText");
        texts.push_back(written.isValid() ? written.toString() : box->text());
        titles.push_back(box->windowTitle());
        buttons.push_back(box->standardButtons());
        // A message is taken note of; a question gets its default answer.
        QAbstractButton* answer = box->button(QMessageBox::Ok);
        if (answer == nullptr) answer = box->defaultButton();
        answer->click();
    });
    timer_.start();
}

MessageBoxWatcher::~MessageBoxWatcher() { timer_.stop(); }

void ProgramTest::SetUp() {
    ASSERT_TRUE(folder_.isValid());
    previousDirectory_ = QDir::currentPath();
    QDir::setCurrent(folder_.path());
    QDir(folder_.path()).mkdir("games");
    WritePictures();
    WriteBook("c3d4 f6g5");
    QSettings().clear();  // every test starts as a first run
    boxes_ = new MessageBoxWatcher;
}

void ProgramTest::TearDown() {
    DestroyWindows();  // saves the game, as at the end of the program
    delete boxes_;
    boxes_ = nullptr;
    QDir::setCurrent(previousDirectory_);

    SetMonotonicClock(nullptr);
    ComputerSide = 1;
    ControlMode = 1;
    TimeMinutes = 5;
    MaxDepth = 99;
    PlayerName.clear();
    RandomOpening = 0;
    Thinking = false;
    GamePly = 0;
    GameLength = 0;
    WhiteClock = 0;
    BlackClock = 0;
    ClockSide = 0;
}

void ProgramTest::WritePictures(const std::vector<std::string>& leaveOut) {
    QDir(folder_.path()).mkdir("img");
    for (const TestPicture& picture : TestPictures) {
        const QString path = DataPath(QStringLiteral("img/") + picture.file);
        QFile::remove(path);
        if (std::find(leaveOut.begin(), leaveOut.end(), picture.file) != leaveOut.end()) continue;
        QImage image(picture.size, picture.size, QImage::Format_RGB32);
        image.fill(picture.size == 384 ? picture.colour : TransparentKey);
        if (picture.size != 384) {
            QPainter painter(&image);
            painter.fillRect(8, 8, 32, 32, QColor(picture.colour));
        }
        ASSERT_TRUE(image.save(path, "BMP"));
    }
}

void ProgramTest::WriteBook(const std::string& bookLine) {
    std::ofstream book(DataPath("fly.dat").toStdString(), std::ios::binary);
    for (int i = 0; i < BookLines; ++i) book << bookLine << "\r\n";
}

void ProgramTest::StartProgram(const Choice& choice) {
    if (Form1 == nullptr) CreateWindows();
    WhenModal<TForm4>([choice](TForm4* dialog) { FillNewGameDialog(dialog, choice); });
    Form1->show();
    ASSERT_TRUE(WaitFor([] { return Form1->GameShown(); }, 10000));
}

void ProgramTest::StartNewGame(const Choice& choice) {
    WhenModal<TForm4>([choice](TForm4* dialog) { FillNewGameDialog(dialog, choice); });
    Click(Button(1));
}

TImage* ProgramTest::Named(const QString& name) const {
    return Form1->findChild<TImage*>(name);
}

TImage* ProgramTest::Image(int k) const { return Named(QStringLiteral("Image%1").arg(k)); }

void ProgramTest::ClickImage(int k) {
    TImage* image = Image(k);
    ASSERT_NE(image, nullptr) << k;
    QTest::mouseClick(image, Qt::LeftButton, Qt::NoModifier, QPoint(24, 24));
}

void ProgramTest::Click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

QStringList ProgramTest::ListLines() const {
    QStringList lines;
    for (int i = 0; i < Form1->ListBox1->count(); ++i) lines << Form1->ListBox1->item(i)->text();
    return lines;
}

bool ProgramTest::Shows(const TImage* image, const QString& holder) const {
    const QPixmap shown = image->pixmap();
    const QPixmap wanted = Named(holder)->pixmap();
    return !shown.isNull() && shown.toImage() == wanted.toImage();
}

void ProgramTest::ShowPosition(const std::string& position) {
    SetPosition(position);
    HashKey = ComputeHashKey();
    GenerateMoves(0);
    Form1->ClearSelection();
    Form1->ShownBoard.fill(255);
    for (int x : {0, 1, 2, 3, 4, 13, 22, 31, 40, 41, 42, 43, 44}) Form1->ShownBoard[x] = OffBoard;
    Form1->RedrawBoard();
}

void ProgramTest::ClickMove(const std::string& longText) {
    for (int i = 1; i <= MoveListEnd[0]; ++i) {
        const tmove m = MoveList[i];
        if (MoveToLongText(m) != longText) continue;
        ClickImage(ImageOfCell(m.From));
        ClickImage(ImageOfCell(m.To));
        return;
    }
    ADD_FAILURE() << "no legal move " << longText;
}

bool ProgramTest::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

bool ProgramTest::WaitForSearchEnd(int timeoutMs) {
    return WaitFor([] { return !Thinking; }, timeoutMs);
}

QStringList ProgramTest::SavedGames() const {
    return QDir(DataPath("games")).entryList({"*.kvg"}, QDir::Files, QDir::Name);
}

QByteArray ProgramTest::ReadSaved(const QString& name) const {
    QFile file(DataPath("games/" + name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

}  // namespace korvel::testing

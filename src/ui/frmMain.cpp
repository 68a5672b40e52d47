#include "ui/frmMain.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTimer>

#include "game/clocks.h"
#include "game/movelist.h"
#include "engine/keys.h"
#include "search/hash.h"
#include "text/book.h"
#include "text/gamefile.h"
#include "text/report.h"
#include "ui/frmAbout.h"
#include "ui/frmMainLayout.h"
#include "ui/frmNew.h"
#include "ui/frmOut.h"
#include "ui/gamefiledialog.h"
#include "ui/platform.h"

namespace korvel {

TForm1* Form1 = nullptr;

void CreateWindows() {
    Form1 = new TForm1;
    Form2 = new TForm2;
    Form3 = new TForm3;
    Form4 = new TForm4;
}

void DestroyWindows() {
    delete Form1;
    Form1 = nullptr;
    delete Form4;
    delete Form3;
    delete Form2;
    Form4 = nullptr;
    Form3 = nullptr;
    Form2 = nullptr;
}

namespace {

constexpr int HashTableMegabytes = 16;
constexpr std::uint8_t StaleImage = 255;
constexpr const char* GameHeading = "Партия:";
constexpr const char* WhiteWins = "Белые победили";
constexpr const char* BlackWins = "Черные победили";
constexpr const char* BookFile = "fly.dat";

struct PictureFile {
    const char* component;
    const char* file;
};

// In the order they are loaded; the board itself is drawn opaque.
constexpr PictureFile Pictures[] = {
    {"Pole", "/img/pole.bmp"}, {"ImgFrom", "/img/v1.bmp"}, {"Cap1", "/img/v2.bmp"},
    {"Fig0", "/img/pp.bmp"},   {"Fig1", "/img/wm.bmp"},    {"Fig2", "/img/bm.bmp"},
    {"Fig5", "/img/wk.bmp"},   {"Fig6", "/img/bk.bmp"},    {"LastFrom", "/img/v3.bmp"},
};

std::string FileNameBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The window's flag for a change of the move list that the window makes
// itself, set for as long as the change lasts.
class ListChange {
public:
    explicit ListChange(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~ListChange() { flag_ = before_; }
    ListChange(const ListChange&) = delete;
    ListChange& operator=(const ListChange&) = delete;

private:
    bool& flag_;
    bool before_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Start-up and shutdown

void TForm1::FormCreate() {
    Randomize();
    const BookReadResult book = ReadBook(BookFile);
    if (!book.ok) ShowErrorBox(QString::fromStdString(book.error));
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The start-up steps run once, from the message loop, so that the window
    // is on screen beneath the first New game dialog.
    if (!startedUp_) {
        startedUp_ = true;
        QMetaObject::invokeMethod(
            this, [this] { RunHandler([this] { FormShow(); }); }, Qt::QueuedConnection);
    }
}

QStringList TForm1::LoadPictures() {
    QStringList failures;
    for (const PictureFile& picture : Pictures) {
        const QString path = QString::fromStdString(AppDir) + QString::fromLatin1(picture.file);
        QString error;
        TImage* image = FindImage(QString::fromLatin1(picture.component));
        const QPixmap pixmap = image == Pole ? LoadBitmap(path, error)
                                             : LoadTransparentBitmap(path, error);
        if (pixmap.isNull())
            failures << error;
        else
            image->setPixmap(pixmap);
    }
    LastTo->setPixmap(LastFrom->pixmap());
    return failures;
}

void TForm1::FormShow() {
    AppDir = QDir::currentPath().toStdString();
    const QStringList pictureFailures = LoadPictures();
    ComputerSide = 1;
    HashSizeMB = HashTableMegabytes;
    InitPieceKeys();
    InitHashTable();
    const QPixmap capture = FindImage("Cap1")->pixmap();
    for (int k = 2; k <= CaptureMarkers; ++k)
        FindImage(QStringLiteral("Cap%1").arg(k))->setPixmap(capture);
    // Without a picture the game still plays: the player is told which are
    // missing, once the engine is ready, and the first game begins.
    if (!pictureFailures.isEmpty()) ShowErrorBox(pictureFailures.join('\n'));
    NewGame();
}

void TForm1::SaveGameIfAny() { game_.SaveGameIfAny(AppDir); }

void TForm1::FormDestroy() {
    try {
        SaveGameIfAny();
    } catch (const IoError& error) {
        // The program is ending, so there is no later chance to save: a game
        // that cannot go into the games folder goes into the user's own data
        // folder instead of being lost.
        const QString fallback = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        std::string saved;
        try {
            if (fallback.isEmpty() || !QDir().mkpath(fallback)) throw error;
            saved = game_.SaveGameIfAny(fallback.toStdString());
        } catch (const IoError&) {
            throw error;
        }
        ShowErrorBox(QString::fromStdString(error.what()) + "\n\n" +
                     QString::fromUtf8("Партия сохранена в ") + QString::fromStdString(saved));
    }
}

void TForm1::EndProgram() {
    StopSearch = true;
    if (Thinking) {
        // The search is on the stack below this handler: let it unwind first.
        endAfterSearch_ = true;
        return;
    }
    programEnding_ = true;
    Timer1->stop();
    Timer2->stop();
    emit ProgramEnded();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (programEnding_) {
        event->accept();
        return;
    }
    EndProgram();
    // Inside a search the window stays until the search has returned.
    if (programEnding_)
        event->accept();
    else
        event->ignore();
}

void TForm1::BitBtn14Click() { EndProgram(); }

void TForm1::BitBtn13Click() { Form3->exec(); }

// ---------------------------------------------------------------------------
// Board view

TImage* TForm1::FindImage(const QString& name) const {
    return findChild<TImage*>(name, Qt::FindDirectChildrenOnly);
}

TImage* TForm1::ImageOfCell(std::uint8_t cell) const {
    return FindImage(QStringLiteral("Image%1").arg(WhiteAtBottom ? cell : 44 - cell));
}

void TForm1::PlaceMarker(TImage* marker, std::uint8_t cell) const {
    marker->move(SquareCorner(WhiteAtBottom ? cell : static_cast<std::uint8_t>(44 - cell)));
}

std::uint8_t TForm1::CellOfImage(const TImage* image) const {
    return static_cast<std::uint8_t>(WhiteAtBottom ? image->Tag : 44 - image->Tag);
}

void TForm1::RedrawBoard() {
    for (std::uint8_t x = 5; x <= 39; ++x) {
        if (Board[x] == ShownBoard[x]) continue;
        ImageOfCell(x)->setPixmap(FindImage(QStringLiteral("Fig%1").arg(Board[x]))->pixmap());
        ShownBoard[x] = Board[x];
    }
    if (GamePly == 0) {
        LastFrom->hide();
        LastTo->hide();
    } else {
        const tmove& last = Game[GamePly - 1].Move;
        PlaceMarker(LastFrom, last.From);
        PlaceMarker(LastTo, last.To);
        LastFrom->show();
        LastTo->show();
    }
    if (Input.SelectedFrom != 0) {
        PlaceMarker(ImgFrom, Input.SelectedFrom);
        ImgFrom->show();
        for (int n = 1; n <= Input.TargetCount; ++n)
            if (Input.TargetCells[n] != Input.SelectedFrom)
                ImageOfCell(Input.TargetCells[n])->setPixmap(ImgFrom->pixmap());
    }
}

void TForm1::ClearSelection() {
    ShowCapturePath(0);
    ImgFrom->hide();
    if (Input.SelectedFrom != 0) {
        ShownBoard[Input.SelectedFrom] = StaleImage;
        for (int n = 1; n <= Input.TargetCount; ++n) ShownBoard[Input.TargetCells[n]] = StaleImage;
    }
    Input.Clear();
    RedrawBoard();
}

void TForm1::ShowCapturePath(std::uint8_t cell) {
    if (Input.SelectedFrom == 0 || cell == HoverCell) return;
    HoverCell = cell;
    for (int k = 1; k <= CaptureMarkers; ++k) FindImage(QStringLiteral("Cap%1").arg(k))->hide();
    const int n = Input.ChooseTarget(cell);
    if (n == 0) return;
    const tmove& m = Input.TargetMoveCopies[n];
    for (int k = 1; k <= m.CaptureCount; ++k) {
        TImage* marker = FindImage(QStringLiteral("Cap%1").arg(k));
        PlaceMarker(marker, m.Captured[k - 1]);
        marker->show();
    }
}

void TForm1::BitBtn4Click() {
    WhiteAtBottom = static_cast<std::uint8_t>(1 - WhiteAtBottom);
    for (std::uint8_t x : PlayableCells) ShownBoard[x] = StaleImage;
    RedrawBoard();
}

void TForm1::PoleMouseMove(TImage*) {
    if (SideToMove != ComputerSide) ShowCapturePath(0);
}

void TForm1::Image5MouseMove(TImage* image) {
    if (SideToMove != ComputerSide) ShowCapturePath(CellOfImage(image));
}

// ---------------------------------------------------------------------------
// Move input

void TForm1::Image5Click(TImage* image) {
    if (Thinking || SideToMove == ComputerSide) return;
    const std::uint8_t cell = CellOfImage(image);
    tmove m{};
    switch (Input.ClickOn(cell, m)) {
        case MoveInput::Click::Ignored:
            return;
        case MoveInput::Click::Select:
            ClearSelection();
            Input.Select(cell);
            RedrawBoard();
            return;
        case MoveInput::Click::NoTarget:
            Beep();
            return;
        case MoveInput::Click::Move:
            game_.ApplyMove(m);
            return;
    }
}

// ---------------------------------------------------------------------------
// Turns

void TForm1::ApplyMove(tmove m) { game_.ApplyMove(m); }

void TForm1::SetGuardedControlsEnabled(bool enabled) {
    ListBox1->setEnabled(enabled);
    for (int number : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13}) BitBtn[number]->setEnabled(enabled);
    UpdateRecordButtons();
}

void TForm1::UpdateRecordButtons() {
    const bool back = !searchGuarded_ && GamePly > 0;
    const bool forward = !searchGuarded_ && GamePly < GameLength;
    BitBtn[5]->setEnabled(back);
    BitBtn[7]->setEnabled(back);
    BitBtn[6]->setEnabled(forward);
    BitBtn[8]->setEnabled(forward);
}

void TForm1::StartSearchGuard() {
    Timer1->stop();
    searchGuarded_ = true;
    SetGuardedControlsEnabled(false);
}

void TForm1::EndSearchGuard() {
    searchGuarded_ = false;
    SetGuardedControlsEnabled(true);
    Timer1->start();
}

void TForm1::Timer1Timer() {
    if (!game_.ComputerToMove()) return;
    Form2->ResetGrid();
    StartSearchGuard();
    tmove m{};
    const bool found = game_.ThinkComputerMove(m);
    if (endAfterSearch_) {
        // The program is ending: the move thought about is not played.
        EndProgram();
        return;
    }
    if (found) game_.ApplyMove(m);
    EndSearchGuard();
}

void TForm1::BitBtn10Click() {
    Form2->show();
    Form2->ResetGrid();
    StartSearchGuard();
    game_.Analyse();
    if (endAfterSearch_) {
        EndProgram();
        return;
    }
    EndSearchGuard();
}

void TForm1::BitBtn11Click() { game_.TakeOver(); }

void TForm1::BitBtn12Click() { game_.Stop(); }

void TForm1::BitBtn9Click() {
    Form2->show();
    activateWindow();
}

// ---------------------------------------------------------------------------
// Clocks

void TForm1::Timer2Timer() { game_.ClockTick(); }

void TForm1::ShowClocks() {
    Memo1->setPlainText(QString::fromStdString(ClockText(WhiteClock)));
    Memo2->setPlainText(QString::fromStdString(ClockText(BlackClock)));
}

// ---------------------------------------------------------------------------
// New game

void TForm1::BitBtn1Click() {
    Form2->ResetGrid();
    RunHandler([this] { NewGame(); });
}

// A new game on the board: every square image is set anew, the computer's
// side is turned away from the player, and no selection stands.
void TForm1::ResetBoardView() {
    ShownBoard.fill(StaleImage);
    for (std::uint8_t x : BorderCells) ShownBoard[x] = OffBoard;
    WhiteAtBottom = ComputerSide == 0 ? 0 : 1;
    ClearSelection();
    HoverCell = 0;
}

void TForm1::NewGame() {
    if (Form4->exec() != QDialog::Accepted) {
        if (windowTitle().isEmpty()) EndProgram();
        return;
    }
    const BookOpeningResult opening = game_.NewGame(Form4->ChosenSettings());
    SetGuardedControlsEnabled(true);
    // The game goes on from where a broken book line stopped; the line is
    // named so that the book can be mended.
    if (!opening.ok)
        ShowErrorBox(QStringLiteral("Line %1 of %2: no square is named as in \"%3\"")
                         .arg(opening.line)
                         .arg(QString::fromLatin1(BookFile),
                              QString::fromStdString(opening.badToken)));
}

// ---------------------------------------------------------------------------
// Stepping through the record

void TForm1::SelectListLine(int row) {
    const ListChange change(updatingList_);
    ListBox1->setCurrentRow(row);
}

void TForm1::ShowRecordedPly(std::int32_t ply) { game_.ShowRecordedPly(ply); }

void TForm1::BitBtn5Click() { RunHandler([this] { ShowRecordedPly(GamePly - 1); }); }

void TForm1::BitBtn6Click() { RunHandler([this] { ShowRecordedPly(GamePly + 1); }); }

void TForm1::BitBtn7Click() { RunHandler([this] { ShowRecordedPly(0); }); }

void TForm1::BitBtn8Click() { RunHandler([this] { ShowRecordedPly(GameLength); }); }

void TForm1::ListBox1RowChanged(int row) {
    // A line picked by the player shows its position; the window's own
    // changes of the list are no such request.
    if (updatingList_ || row < 0 || row > GameLength || row == GamePly) return;
    RunHandler([this, row] { ShowRecordedPly(row); });
    // A line that cannot be shown now (a search runs) gives way to the
    // position that is shown.
    if (ListBox1->currentRow() != GamePly) SelectListLine(GamePly);
}

// ---------------------------------------------------------------------------
// Saving and opening games

QString TForm1::AskGameFileName(bool forSaving) {
    if (gameFolder_.isEmpty()) {
        const QString games = QString::fromStdString(AppDir) + QStringLiteral("/games");
        gameFolder_ = QFileInfo(games).isDir() ? games : QString::fromStdString(AppDir);
    }
    // No computer's turn may begin inside the dialog's message loop.
    Timer1->stop();
    const QString path = korvel::AskGameFileName(this, forSaving, gameFolder_);
    if (!programEnding_) Timer1->start();
    return path;
}

void TForm1::BitBtn3Click() {
    const QString path = AskGameFileName(true);
    if (!path.isEmpty()) RunHandler([this, &path] { SaveGameTo(path); });
}

void TForm1::BitBtn2Click() {
    const QString path = AskGameFileName(false);
    if (!path.isEmpty()) RunHandler([this, &path] { OpenGameFile(path); });
}

void TForm1::SaveGameTo(const QString& path) {
    try {
        game_.SaveGameTo(FileNameBytes(path));
    } catch (const std::exception& error) {
        ShowErrorBox(QStringLiteral("The game was not saved to \"%1\": %2")
                         .arg(path, QString::fromStdString(error.what())));
    }
}

void TForm1::OpenGameFile(const QString& path) {
    // The file is read and every move checked before anything changes: a
    // file that is no game leaves the game on the board as it was.
    tgamefileread read;
    try {
        read = ReadGameFile(FileNameBytes(path));
    } catch (const IoError& error) {
        ShowErrorBox(QStringLiteral("Cannot open \"%1\": %2").arg(path, error.what()));
        return;
    }
    if (!read.Ok) {
        const QString where = read.Line > 0 ? QStringLiteral(", line %1").arg(read.Line) : QString();
        ShowErrorBox(QStringLiteral("\"%1\"%2: %3")
                         .arg(path, where, QString::fromStdString(read.Problem)));
        return;
    }
    game_.OpenGame(read.Game);  // a file error on saving the old game stops here
    Form2->ResetGrid();
}

// ---------------------------------------------------------------------------
// What the game tells the window

void TForm1::GameStarted() {
    setWindowTitle(QString::fromUtf8(ProgramTitle) + QStringLiteral(" играет ") +
                   QString::fromStdString(PlayerName));
    ResetBoardView();
    RedrawBoard();
    const ListChange change(updatingList_);
    ListBox1->clear();
    ListBox1->addItem(QString::fromUtf8(GameHeading));
    for (std::int32_t ply = 1; ply <= GameLength; ++ply)
        ListBox1->addItem(QString::fromStdString(MoveListLine(ply, Game[ply - 1].Move)));
    ListBox1->setCurrentRow(GamePly);
}

void TForm1::PositionChanged() {
    ClearSelection();
    HoverCell = 0;
}

void TForm1::MoveListCut(std::int32_t plies) {
    const ListChange change(updatingList_);
    while (ListBox1->count() > plies + 1) delete ListBox1->takeItem(ListBox1->count() - 1);
}

void TForm1::MoveListAdded(const std::string& line) {
    const ListChange change(updatingList_);
    ListBox1->addItem(QString::fromStdString(line));
}

void TForm1::MoveListCurrent(std::int32_t ply) { SelectListLine(ply); }

void TForm1::ClocksChanged() { ShowClocks(); }

void TForm1::ClockRunning(bool running) {
    if (running)
        Timer2->start();
    else
        Timer2->stop();
}

void TForm1::ComputerTurns(bool running) {
    if (running)
        Timer1->start();
    else
        Timer1->stop();
}

void TForm1::RecordStepsChanged() { UpdateRecordButtons(); }

void TForm1::GameEnded(GameEnd end) {
    ShowMessage(QString::fromUtf8(end == GameEnd::WhiteWins ? WhiteWins : BlackWins));
}

// ---------------------------------------------------------------------------
// The search's view of the window

void TForm1::Host::ProcessMessages() { korvel::ProcessMessages(); }

void TForm1::Host::BestLineFound(const SearchReport& report) {
    if (Form2 != nullptr) Form2->AddReportRow(MakeReportRow(report));
}

}  // namespace korvel

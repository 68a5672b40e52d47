#include "ui/frmMain.h"

#include <QCloseEvent>
#include <algorithm>
#include <QDir>
#include <QFontMetrics>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <optional>

#include "game/clocks.h"
#include "game/movelist.h"
#include "game/tableverdict.h"
#include "engine/keys.h"
#include "search/hash.h"
#include "text/book.h"
#include "text/gamefile.h"
#include "text/recovery.h"
#include "text/report.h"
#include "ui/datafolders.h"
#include "ui/frmAbout.h"
#include "ui/frmMainLayout.h"
#include "ui/frmNew.h"
#include "ui/frmOut.h"
#include "ui/gamefiledialog.h"
#include "ui/platform.h"
#include "ui/verdicttext.h"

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
constexpr const char* BoardTurnedKey = "board/turned";
constexpr const char* FolderKey = "files/folder";
constexpr const char* PlaceKey = "main/place";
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

// Shows a clock's text whole: a text wider than the box (a negative clock,
// hours beyond 99) is drawn in a smaller font.
void ShowClockText(QTextEdit* box, const QFont& clockFont, const QString& text) {
    QFont font = clockFont;
    const int room = box->contentsRect().width() - 2 * static_cast<int>(box->document()->documentMargin()) - 2;
    const int wide = QFontMetrics(font).horizontalAdvance(text);
    if (wide > room && room > 0) font.setPixelSize(std::max(8, font.pixelSize() * room / wide));
    box->setFont(font);
    box->setPlainText(text);
}

}  // namespace

// ---------------------------------------------------------------------------
// Start-up and shutdown

void TForm1::FormCreate() {
    const DataFolders folders = LocateDataFolders();
    AppDir = QFile::encodeName(folders.data).toStdString();
    GamesRoot = QFile::encodeName(folders.gamesRoot).toStdString();
    // The user's data folder may not exist yet; its games folder is made
    // inside it when the first game is kept.
    QDir().mkpath(folders.gamesRoot);
    if (!folders.found) {
        // One message for all that is missing, shown once the window stands.
        missingData_ = tr("Не найдены данные программы: дебютная книга %1 и картинки img. "
                          "Искали в папках:\n%2")
                           .arg(QString::fromLatin1(BookFile), folders.looked.join('\n'));
        return;
    }
    const BookReadResult book = ReadBook(AppDir + "/" + BookFile);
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
    HintFrom->setPixmap(ImgFrom->pixmap());
    for (TImage* marker : PinMarkers) marker->setPixmap(LastFrom->pixmap());
    HintTo->setPixmap(ImgFrom->pixmap());
    return failures;
}

void TForm1::FormShow() {
    const QStringList pictureFailures = LoadPictures();
    ComputerSide = 1;
    InitPieceKeys();
    SharedHashTable().Init(HashTableMegabytes);
    const QPixmap capture = FindImage("Cap1")->pixmap();
    for (int k = 2; k <= CaptureMarkers; ++k)
        FindImage(QStringLiteral("Cap%1").arg(k))->setPixmap(capture);
    // Without a picture the game still plays: the player is told which are
    // missing, once the engine is ready, and the first game begins.
    if (!missingData_.isEmpty())
        ShowErrorBox(missingData_);
    else if (!pictureFailures.isEmpty())
        ShowErrorBox(pictureFailures.join('\n'));
    if (OfferRecoveredGame()) return;
    // A game named on the command line takes the first dialog's place; one
    // that cannot be opened has been reported, and the dialog comes as usual.
    if (!startupFile_.isEmpty() && OpenGameFile(startupFile_)) return;
    NewGame();
}

bool TForm1::OfferRecoveredGame() {
    // A game left by a program that did not end normally stays where it is,
    // held, until the player has answered: a program killed meanwhile offers
    // it again next time. Whatever the answer, it is kept as an auto-save.
    bool asked = false;
    bool opened = false;
    for (AbandonedGame& left : FindAbandonedGames(GamesFolderRoot())) {
        if (asked || !left.game.read.Ok) {
            left.Keep();
            continue;
        }
        asked = true;
        const QString folder = QFile::decodeName(GamesFolder(GamesFolderRoot()).c_str());
        const bool answeredYes =
            AskQuestion(tr("Прошлый раз Korvel закрылся не как обычно. Продолжить его партию?\n"
                           "В любом случае она сохраняется в папке «%1».")
                            .arg(folder)) == QMessageBox::Yes;
        const std::string savedAs = left.Keep();
        if (!answeredYes) continue;
        game_.OpenRecoveredGame(left.game, !savedAs.empty());
        Form2->ResetGrid();
        opened = true;
    }
    return opened;
}

void TForm1::RecoveryFailed(const std::string& problem) {
    ShowErrorBox(tr("Партия не сохраняется на случай сбоя: %1").arg(QString::fromStdString(problem)));
}

namespace {

// Where a game goes when the games folder fails at the end: folders of the
// user's own that are not the games folder's root (which has failed).
QStringList FallbackRoots() {
    const QString home = QDir::homePath();
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty()) state = home + QStringLiteral("/.local/state");
    QStringList roots{QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                      state + QStringLiteral("/korvel"),
                      QStandardPaths::writableLocation(QStandardPaths::CacheLocation), home};
    const QString failed = QDir(QFile::decodeName(GamesFolderRoot().c_str())).absolutePath();
    QStringList elsewhere;
    for (const QString& root : roots)
        if (!root.isEmpty() && QDir(root).absolutePath() != failed && !elsewhere.contains(root)) elsewhere << root;
    return elsewhere;
}

}  // namespace

void TForm1::FormDestroy() {
    QSettings().setValue(PlaceKey, pos());
    if (Form2 != nullptr) Form2->SaveGeometry();
    try {
        game_.EndOfProgram();
        return;
    } catch (const IoError& error) {
        // The program is ending, so there is no later chance to save: a game
        // that cannot go into the games folder goes into a folder of the
        // user's elsewhere, and failing that wherever the player says.
        const QString folder = QFile::decodeName(GamesFolder(GamesFolderRoot()).c_str());
        const QString notSaved =
            tr("Партия не сохранена в папке «%1»: %2.").arg(folder, QString::fromStdString(error.what()));
        for (const QString& root : FallbackRoots()) {
            try {
                if (!QDir().mkpath(root)) continue;
                const std::string saved = game_.EndOfProgram(QFile::encodeName(root).toStdString());
                ShowErrorBox(notSaved + "\n" + tr("Она сохранена в «%1».").arg(QFile::decodeName(saved.c_str())));
                return;
            } catch (const IoError&) {
                continue;
            }
        }
        ShowErrorBox(notSaved + "\n" + tr("Сохранить её больше некуда: укажите, куда её сохранить."));
        while (true) {
            const QString path = korvel::AskGameFileName(this, true, gameFolder_);
            if (path.isEmpty()) return;  // the recovery file, where there is one, still holds it
            try {
                game_.EndOfProgramSavingTo(FileNameBytes(path));
                return;
            } catch (const std::exception& again) {
                ShowErrorBox(tr("Партия не сохранена в «%1»: %2").arg(path, QString::fromStdString(again.what())));
            }
        }
    }
}

void TForm1::EndProgram() {
    // The move being thought about is not played.
    game_.CancelSearch();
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
    event->accept();
}

void TForm1::BitBtn14Click() { EndProgram(); }

void TForm1::BitBtn13Click() { Form3->exec(); }

// ---------------------------------------------------------------------------
// Board view

TImage* TForm1::FindImage(const QString& name) const {
    return Client->findChild<TImage*>(name, Qt::FindDirectChildrenOnly);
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
        const std::uint8_t piece = PieceShown(x);
        if (piece == ShownBoard[x]) continue;
        ImageOfCell(x)->setPixmap(FindImage(QStringLiteral("Fig%1").arg(piece))->pixmap());
        ShownBoard[x] = piece;
    }
    // The set-up position's verdict in the title follows every change.
    if (SetUp) ShowWindowTitle();
    if (GamePly == 0 || SetUp) {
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
    Input.ClearPins();
    for (TImage* marker : PinMarkers) marker->hide();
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
    HideHint();
    WhiteAtBottom = static_cast<std::uint8_t>(1 - WhiteAtBottom);
    PlaceCoordinates();
    QSettings().setValue(BoardTurnedKey, !QSettings().value(BoardTurnedKey).toBool());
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
    if (SetUp) {
        SetUp->Cycle(CellOfImage(image));
        RedrawBoard();
        return;
    }
    // Where the game ended nothing more is played; earlier plies may be.
    if (Thinking || SideToMove == ComputerSide || game_.ShowsEnd()) return;
    const std::uint8_t cell = CellOfImage(image);
    tmove m{};
    const MoveInput::Click click = Input.ClickOn(cell, m);
    ShowPins();
    switch (click) {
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
        case MoveInput::Click::Pinned:
            return;  // the markers show the route so far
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
    for (int number : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13}) EnableCommand(number, enabled);
    for (QAction* action : {PasteGameAction, PasteFenAction, HintAction}) action->setEnabled(enabled);
    // The set-up mode is left by the command that began it.
    SetUpAction->setEnabled(enabled || SetUp.has_value());
    UpdateRecordButtons();
    UpdateEndCommands();
}

void TForm1::UpdateRecordButtons() {
    const bool back = !searchGuarded_ && !SetUp && game_.CanStepBack();
    const bool forward = !searchGuarded_ && !SetUp && game_.CanStepForward();
    EnableCommand(5, back);
    EnableCommand(7, back);
    EnableCommand(6, forward);
    EnableCommand(8, forward);
    TakeBackAction->setEnabled(back);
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
    RunGuardedSearch([this] { return game_.StartComputerMove(); });
}

void TForm1::RunGuardedSearch(const std::function<bool()>& start) {
    StartSearchGuard();
    if (!start()) EndSearchGuard();
}

void TForm1::BitBtn10Click() {
    if (Thinking) return;
    Form2->ShowBeside(this, QRect(Pole->mapToGlobal(QPoint(0, 0)), Pole->size()));
    Form2->ResetGrid();
    RunGuardedSearch([this] { return game_.StartAnalysis(); });
}

void TForm1::BitBtn11Click() { game_.TakeOver(); }

void TForm1::BitBtn12Click() {
    // Outside a search the key gives up a half-pinned capture route.
    if (!Thinking && Input.PinnedCount > 0) {
        Input.ClearPins();
        ShowPins();
    }
    game_.Stop();
}

void TForm1::BitBtn9Click() {
    Form2->ShowBeside(this, QRect(Pole->mapToGlobal(QPoint(0, 0)), Pole->size()));
    activateWindow();
}

// ---------------------------------------------------------------------------
// Clocks

void TForm1::Timer2Timer() { game_.ClockTick(); }

void TForm1::ShowClocks() {
    ShowClockText(Memo1, clockFont_, QString::fromStdString(ClockText(WhiteClock)));
    ShowClockText(Memo2, clockFont_, QString::fromStdString(ClockText(BlackClock)));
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
    // The player's side at the bottom, unless the player likes it turned.
    const bool turned = QSettings().value(BoardTurnedKey).toBool();
    WhiteAtBottom = (ComputerSide == 0) == turned ? 1 : 0;
    PlaceCoordinates();
    ClearSelection();
    HoverCell = 0;
}

void TForm1::NewGame() {
    if (Form4->exec() != QDialog::Accepted) {
        if (!gameShown_) EndProgram();
        return;
    }
    const BookOpeningResult opening = game_.NewGame(Form4->ChosenSettings());
    SetGuardedControlsEnabled(true);
    // The game goes on from where a broken book line stopped; the line is
    // named so that the book can be mended.
    if (!opening.ok) {
        const QString line = QString::number(opening.line);
        const QString token = QString::fromStdString(opening.badToken);
        const QString book = QString::fromLatin1(BookFile);
        ShowErrorBox(opening.fault == BookFault::ImpossiblePosition
                         ? tr("Строка %1 файла %2: ход «%3» ставит простую шашку на её последнюю горизонталь")
                               .arg(line, book, token)
                         : tr("Строка %1 файла %2: ни одно поле не названо так, как в «%3»")
                               .arg(line, book, token));
    }
}

// ---------------------------------------------------------------------------
// Stepping through the record

void TForm1::SelectListLine(int row) {
    const ListChange change(updatingList_);
    ListBox1->setCurrentRow(row);
}

void TForm1::ShowRecordedPly(std::int32_t ply) { game_.ShowRecordedPly(ply); }

void TForm1::TakeBackClick() { RunHandler([this] { game_.TakeBack(); }); }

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
    if (gameFolder_.isEmpty()) gameFolder_ = QSettings().value(FolderKey).toString();
    if (gameFolder_.isEmpty() || !QFileInfo(gameFolder_).isDir()) {
        const QString root = QString::fromStdString(GamesFolderRoot());
        const QString games = root + QStringLiteral("/games");
        gameFolder_ = QFileInfo(games).isDir() ? games : root;
    }
    // No computer's turn may begin inside the dialog's message loop.
    Timer1->stop();
    const QString path = korvel::AskGameFileName(this, forSaving, gameFolder_);
    if (!programEnding_) Timer1->start();
    if (!path.isEmpty()) QSettings().setValue(FolderKey, gameFolder_);
    return path;
}

void TForm1::BitBtn3Click() {
    const QString path = AskGameFileName(true);
    if (path.isEmpty()) return;
    // A PDN file that holds games already may take this one as well.
    if (IsPdnFileName(FileNameBytes(path)) && QFileInfo(path).size() > 0) {
        const QMessageBox::StandardButton answer =
            AskQuestionOrCancel(tr("В файле «%1» уже есть партии. Добавить эту партию к ним?\n"
                                   "«Нет» заменит файл этой партией.")
                                    .arg(path));
        if (answer == QMessageBox::Cancel) return;
        if (answer == QMessageBox::Yes) {
            RunHandler([this, &path] {
                try {
                    game_.AppendGameTo(FileNameBytes(path));
                } catch (const std::exception& error) {
                    ShowErrorBox(tr("Партия не сохранена в «%1»: %2")
                                     .arg(path, QString::fromStdString(error.what())));
                }
            });
            return;
        }
    } else if (QFileInfo::exists(path) &&
               AskQuestion(tr("Файл «%1» уже есть. Заменить его этой партией?").arg(path)) !=
                   QMessageBox::Yes) {
        return;
    }
    RunHandler([this, &path] { SaveGameTo(path); });
}

void TForm1::BitBtn2Click() {
    const QString path = AskGameFileName(false);
    if (!path.isEmpty()) RunHandler([this, &path] { (void)OpenGameFile(path); });
}

void TForm1::SaveGameTo(const QString& path) {
    try {
        game_.SaveGameTo(FileNameBytes(path));
    } catch (const std::exception& error) {
        ShowErrorBox(tr("Партия не сохранена в «%1»: %2")
                         .arg(path, QString::fromStdString(error.what())));
    }
}

bool TForm1::OpenGameFile(const QString& path) {
    // The file is read and every move checked before anything changes: a
    // file that is no game leaves the game on the board as it was.
    tgamefileread read;
    try {
        std::size_t game = 0;
        if (IsPdnFileName(FileNameBytes(path))) {
            const std::vector<tpdngameinfo> games = ListGamesInFile(FileNameBytes(path));
            if (games.size() > 1) {
                const int chosen = ChooseGameIn(path, games);
                if (chosen < 0) return false;
                game = static_cast<std::size_t>(chosen);
            }
        }
        read = ReadGameFile(FileNameBytes(path), game);
    } catch (const IoError& error) {
        ShowErrorBox(tr("Не удалось открыть «%1»: %2").arg(path, error.what()));
        return false;
    }
    if (!read.Ok) {
        const QString problem = QString::fromStdString(read.Problem);
        ShowErrorBox(read.Line > 0 ? tr("«%1», строка %2: %3").arg(path).arg(read.Line).arg(problem)
                                   : tr("«%1»: %2").arg(path, problem));
        return false;
    }
    game_.OpenGame(read.Game);  // a file error on saving the old game stops here
    Form2->ResetGrid();
    return true;
}

// ---------------------------------------------------------------------------
// What the game tells the window

void TForm1::GameStarted() {
    gameShown_ = true;
    // A new game cancels the search of the old one, whose end never comes.
    if (searchGuarded_) EndSearchGuard();
    HideHint();
    ShowWindowTitle();
    ResetBoardView();
    RedrawBoard();
    const ListChange change(updatingList_);
    ListBox1->clear();
    ListBox1->addItem(tr("Партия:"));
    for (std::int32_t ply = 1; ply <= GameLength; ++ply)
        ListBox1->addItem(QString::fromStdString(MoveListLine(ply, Game[ply - 1].Move)));
    ListBox1->setCurrentRow(GamePly);
}

void TForm1::ShowWindowTitle() {
    QString title = tr("%1 играет %2").arg(QString::fromUtf8(ProgramTitle), QString::fromStdString(PlayerName));
    if (ComputerSide != 2 && game_.Level() != 0) title += tr(", уровень %1").arg(game_.Level());
    if (SetUp) title += SetUp->SideToMove() == 0 ? tr(" — расстановка, ход белых") : tr(" — расстановка, ход черных");
    if (SetUp)
        if (const std::optional<TableVerdict> verdict =
                VerdictOfPosition(game_.Tables(), SetUp->Position(), game_.DrawRules()))
            title += tr(" — по таблицам: %1").arg(VerdictText(*verdict));
    setWindowTitle(title);
}

void TForm1::PositionChanged() {
    HideHint();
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

void TForm1::RecordStepsChanged() {
    UpdateRecordButtons();
    UpdateEndCommands();
}

// ---------------------------------------------------------------------------
// The game's searches

void TForm1::PostToGame(std::function<void()> task) {
    // Queued on this window's thread; Qt drops what is still queued when the
    // window goes.
    QMetaObject::invokeMethod(
        this, [task = std::move(task)] { RunHandler(task); }, Qt::QueuedConnection);
}

void TForm1::SearchLine(const SearchReport& report) {
    if (Form2 == nullptr) return;
    ReportRow row = MakeReportRow(report);
    const std::optional<TableVerdict> verdict = VerdictOfReport(report);
    if (verdict) row[ReportScoreColumn] = ShortVerdictText(*verdict).toStdString();
    Form2->AddReportRow(row);
    // The narrow column's few letters in full, with the moves named.
    if (verdict) Form2->StringGrid1->item(1, ReportScoreColumn)->setToolTip(VerdictText(*verdict));
}

void TForm1::SearchEnded(const SearchOutcome& outcome) {
    EndSearchGuard();
    switch (outcome.Task) {
        case SearchTask::ComputerMove:
        case SearchTask::Analysis:
            break;
        case SearchTask::Hint:
            if (!outcome.Found) break;
            PlaceMarker(HintFrom, outcome.Move.From);
            PlaceMarker(HintTo, outcome.Move.To);
            HintFrom->show();
            HintTo->show();
            break;
        case SearchTask::DrawOffer:
            if (!outcome.DrawAccepted) ShowMessage(tr("Компьютер отказывается от ничьей"));
            break;
    }
}

}  // namespace korvel

// The player's tools in the main window: setting up a position, FEN and
// whole games through the clipboard, a hint, the board's coordinates, and
// the choice of one game from a PDN file that holds many.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/position.h"
#include "text/fen.h"
#include "text/gamefile.h"
#include "ui/frmMain.h"
#include "ui/frmMainLayout.h"
#include "ui/frmOut.h"
#include "ui/platform.h"

namespace korvel {

namespace {

constexpr const char* CoordinatesKey = "view/coordinates";

}  // namespace

// ---------------------------------------------------------------------------
// Setting up a position

void TForm1::CreateSetUpMenu() {
    QMenu* setUp = new QMenu(this);
    const QKeySequence keys[] = {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_I),
                                 QKeySequence(Qt::Key_W),      QKeySequence(Qt::Key_B),
                                 QKeySequence(Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Backspace)};
    for (std::size_t k = 0; k < SetUpActions.size(); ++k) {
        QAction* action = setUp->addAction(QString());
        action->setShortcut(keys[k]);
        action->setEnabled(false);
        addAction(action);
        SetUpActions[k] = action;
    }
    connect(SetUpActions[0], &QAction::triggered, this, [this] {
        SetUp->Clear();
        RedrawBoard();
    });
    connect(SetUpActions[1], &QAction::triggered, this, [this] {
        SetUp->SetInitial();
        RedrawBoard();
    });
    connect(SetUpActions[2], &QAction::triggered, this, [this] {
        SetUp->SetSideToMove(0);
        ShowWindowTitle();
    });
    connect(SetUpActions[3], &QAction::triggered, this, [this] {
        SetUp->SetSideToMove(1);
        ShowWindowTitle();
    });
    connect(SetUpActions[4], &QAction::triggered, this, [this] { LeaveSetUp(true); });
    connect(SetUpActions[5], &QAction::triggered, this, [this] { LeaveSetUp(false); });
    // The set-up commands follow the command that starts the mode.
    setUpMenu_ = setUp;
    menus_[0]->insertMenu(CopyGameAction, setUp);
    menus_[0]->insertSeparator(CopyGameAction);
}

void TForm1::RetranslateSetUpMenu() {
    if (setUpMenu_ != nullptr) setUpMenu_->setTitle(tr("Расстановка"));
    SetUpActions[0]->setText(tr("Очистить доску"));
    SetUpActions[1]->setText(tr("Начальная позиция"));
    SetUpActions[2]->setText(tr("Ход белых"));
    SetUpActions[3]->setText(tr("Ход черных"));
    SetUpActions[4]->setText(tr("Играть с этой позиции"));
    SetUpActions[5]->setText(tr("Отменить расстановку"));
}

void TForm1::SetUpClick() {
    if (SetUp) {
        LeaveSetUp(true);
        return;
    }
    if (Thinking) return;
    // The computer waits, nothing else touches the game meanwhile, and the
    // time spent setting up is nobody's.
    Timer1->stop();
    game_.HoldClock();
    ClearSelection();
    HideHint();
    SetUp.emplace(PositionToString());
    SetGuardedControlsEnabled(false);
    for (QAction* action : SetUpActions) action->setEnabled(true);
    for (QAction* action : {CopyGameAction, PasteGameAction, PasteFenAction, HintAction, TakeBackAction})
        action->setEnabled(false);
    SetUpAction->setChecked(true);
    LastFrom->hide();
    LastTo->hide();
    RedrawBoard();
    ShowWindowTitle();
}

void TForm1::LeaveSetUp(bool startGame) {
    if (!SetUp) return;
    if (startGame) {
        bool started = false;
        RunHandler([this, &started] {
            const PositionCheck check = game_.StartFromPosition(SetUp->Position());
            if (!check.Ok()) {
                ShowErrorBox(PositionProblemText(check));
                return;
            }
            started = true;
        });
        // A position that cannot be played stays on the board to be mended.
        if (!started) {
            SetUpAction->setChecked(true);
            return;
        }
    }
    SetUp.reset();
    SetUpAction->setChecked(false);
    for (QAction* action : SetUpActions) action->setEnabled(false);
    for (QAction* action : {CopyGameAction, PasteGameAction, PasteFenAction, HintAction})
        action->setEnabled(true);
    SetGuardedControlsEnabled(true);
    for (std::uint8_t x : PlayableCells) ShownBoard[x] = 255;
    RedrawBoard();
    ShowWindowTitle();
    if (!startGame) game_.ResumeClock();
    Timer1->start();
}

std::uint8_t TForm1::PieceShown(std::uint8_t cell) const {
    if (SetUp) return Board[cell] == OffBoard ? OffBoard : SetUp->PieceOn(cell);
    return Board[cell];
}

QString TForm1::PositionProblemText(const PositionCheck& check) const {
    const QString detail = QString::fromStdString(check.Detail);
    switch (check.Fault) {
        case PositionFault::None: return {};
        case PositionFault::Length: return tr("В позиции должно быть 33 знака, а здесь %1").arg(detail);
        case PositionFault::Letter: return tr("Знак %1 позиции — не фигура").arg(detail);
        case PositionFault::WhiteManOnLastRow:
            return tr("Белая простая на %1 стоит на последней горизонтали").arg(detail);
        case PositionFault::BlackManOnLastRow:
            return tr("Черная простая на %1 стоит на последней горизонтали").arg(detail);
        case PositionFault::SideToMove: return tr("Не указано, чей ход");
        case PositionFault::TooManyWhite: return tr("У белых %1 шашек, а можно не больше 12").arg(detail);
        case PositionFault::TooManyBlack: return tr("У черных %1 шашек, а можно не больше 12").arg(detail);
        case PositionFault::NoPieces: return tr("На доске нет ни одной шашки");
        case PositionFault::WhiteHasNoMove: return tr("У белых нет хода в этой позиции");
        case PositionFault::BlackHasNoMove: return tr("У черных нет хода в этой позиции");
        case PositionFault::TooManyMoves:
            return tr("В этой позиции %1 ходов — больше, чем может учесть программа").arg(detail);
    }
    return QString::fromStdString(check.Problem);
}

// ---------------------------------------------------------------------------
// The clipboard

void TForm1::CopyFenClick() {
    QApplication::clipboard()->setText(QString::fromStdString(game_.ShownFen()));
}

void TForm1::PasteFenClick() {
    if (Thinking || SetUp) return;
    const tfenread fen = ReadFen(QApplication::clipboard()->text().toStdString());
    if (!fen.Ok()) {
        const QString detail = QString::fromStdString(fen.Detail);
        QString text;
        switch (fen.Fault) {
            case FenFault::SideToMove: text = tr("FEN должен начинаться с W или B — чей ход"); break;
            case FenFault::Square: text = tr("«%1» — не поле доски").arg(detail); break;
            case FenFault::Range: text = tr("Диапазон «%1» идёт в обратную сторону").arg(detail); break;
            case FenFault::Twice: text = tr("Поле %1 названо дважды").arg(detail); break;
            case FenFault::NoSquares: text = tr("в нём нет списка полей белых (W) или черных (B)"); break;
            case FenFault::None: break;
        }
        ShowErrorBox(tr("Это не позиция FEN: %1").arg(text));
        return;
    }
    RunHandler([this, &fen] {
        const PositionCheck check = game_.StartFromPosition(fen.Position);
        if (!check.Ok()) ShowErrorBox(PositionProblemText(check));
    });
}

void TForm1::CopyGameClick() {
    QApplication::clipboard()->setText(QString::fromStdString(game_.GamePdnText()));
}

void TForm1::PasteGameClick() {
    if (Thinking || SetUp) return;
    const tgamefileread read = ReadGameText(QApplication::clipboard()->text().toStdString());
    if (!read.Ok) {
        const QString problem = QString::fromStdString(read.Problem);
        ShowErrorBox(read.Line > 0 ? tr("Вставленная партия, строка %1: %2").arg(read.Line).arg(problem)
                                   : tr("Вставленная партия: %1").arg(problem));
        return;
    }
    RunHandler([this, &read] {
        game_.OpenGame(read.Game);
        Form2->ResetGrid();
    });
}

// ---------------------------------------------------------------------------
// A hint

void TForm1::HintClick() {
    if (SetUp || !game_.CanHint()) {
        Beep();
        return;
    }
    HideHint();
    Form2->ResetGrid();
    // The end of the search shows the move.
    RunGuardedSearch([this] { return game_.StartHint(); });
}

void TForm1::HideHint() {
    HintFrom->hide();
    HintTo->hide();
}

// ---------------------------------------------------------------------------
// Coordinates

void TForm1::CreateCoordinates() {
    for (std::size_t k = 0; k < Coordinates.size(); ++k) {
        auto* label = new QLabel(Client);
        label->setObjectName(QStringLiteral("Coordinate%1").arg(k));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setFont(PlatformFont("Tahoma", 10, true));
        label->setStyleSheet(QStringLiteral("color: #3a2410;"));
        label->resize(12, 14);
        Coordinates[k] = label;
    }
    const bool shown = QSettings().value(CoordinatesKey, true).toBool();
    CoordinatesAction->setChecked(shown);
    PlaceCoordinates();
}

void TForm1::PlaceCoordinates() {
    // Letters in the bottom row's squares, numbers in the left column's,
    // in the corners where a piece leaves the square's colour showing.
    const bool shown = CoordinatesAction->isChecked();
    for (int k = 0; k < 8; ++k) {
        const int file = WhiteAtBottom ? k : 7 - k;
        const int rank = WhiteAtBottom ? 8 - k : k + 1;
        QLabel* letter = Coordinates[static_cast<std::size_t>(k)];
        letter->setText(QString(QChar('a' + file)));
        letter->move(BoardLeft + SquareSize * k + SquareSize - 10, BoardTop + 8 * SquareSize - 15);
        QLabel* number = Coordinates[static_cast<std::size_t>(8 + k)];
        number->setText(QString::number(rank));
        number->move(BoardLeft + 2, BoardTop + SquareSize * k + 1);
        letter->setVisible(shown);
        number->setVisible(shown);
        letter->raise();
        number->raise();
    }
}

void TForm1::CoordinatesClick() {
    QSettings().setValue(CoordinatesKey, CoordinatesAction->isChecked());
    PlaceCoordinates();
}

// ---------------------------------------------------------------------------
// Many games in one PDN file

int TForm1::ChooseGameIn(const QString& path, const std::vector<tpdngameinfo>& games) {
    QDialog dialog(this);
    dialog.setObjectName("GameListDialog");
    dialog.setWindowTitle(tr("Партии в файле %1").arg(path));
    auto* table = new QTableWidget(static_cast<int>(games.size()), 6, &dialog);
    table->setObjectName("GameList");
    table->setHorizontalHeaderLabels(
        {tr("Белые"), tr("Черные"), tr("Турнир"), tr("Дата"), tr("Результат"), tr("Ходов")});
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (std::size_t row = 0; row < games.size(); ++row) {
        const tpdngameinfo& game = games[row];
        const QString cells[6] = {QString::fromStdString(game.White), QString::fromStdString(game.Black),
                                  QString::fromStdString(game.Event), QString::fromStdString(game.Date),
                                  QString::fromStdString(game.Result), QString::number(game.Moves)};
        for (int column = 0; column < 6; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // A game that cannot be opened says why.
            if (!game.Ok) {
                item->setFlags(Qt::NoItemFlags);
                item->setToolTip(tr("Строка %1: %2")
                                     .arg(game.ProblemLine)
                                     .arg(QString::fromStdString(game.Problem)));
            }
            table->setItem(static_cast<int>(row), column, item);
        }
    }
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(table, &QTableWidget::cellDoubleClicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(table);
    layout->addWidget(buttons);
    dialog.resize(640, 320);
    for (std::size_t row = 0; row < games.size(); ++row)
        if (games[row].Ok) {
            table->selectRow(static_cast<int>(row));
            break;
        }
    Timer1->stop();
    const bool chosen = dialog.exec() == QDialog::Accepted;
    if (!programEnding_) Timer1->start();
    const int row = table->currentRow();
    if (!chosen || row < 0 || !games[static_cast<std::size_t>(row)].Ok) return -1;
    return row;
}

}  // namespace korvel

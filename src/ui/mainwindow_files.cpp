// Game files at the main window: saving (also onto a PDN file that holds
// games already), opening, and the choice of one game from a PDN file that
// holds many.
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

#include "files/gamefile.h"
#include "notation/codepage.h"
#include "ui/analysispanel.h"
#include "ui/gamefiledialog.h"
#include "ui/mainwindow.h"
#include "ui/platform.h"

namespace korvel {

namespace {

constexpr const char* FolderKey = "files/folder";

std::string FileNameBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

QString MainWindow::AskGameFileName(bool forSaving) {
    if (gameFolder_.isEmpty()) gameFolder_ = QSettings().value(FolderKey).toString();
    if (gameFolder_.isEmpty() || !QFileInfo(gameFolder_).isDir()) {
        const QString root = QString::fromStdString(game_.Folders().GamesFolderRoot());
        const QString games = root + QStringLiteral("/games");
        gameFolder_ = QFileInfo(games).isDir() ? games : root;
    }
    // No computer's turn may begin inside the dialog's message loop.
    computerTurnTimer_.stop();
    const QString path = korvel::AskGameFileName(this, forSaving, gameFolder_);
    if (!programEnding_) computerTurnTimer_.start();
    if (!path.isEmpty()) QSettings().setValue(FolderKey, gameFolder_);
    return path;
}

void MainWindow::SaveGame() {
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
            try {
                game_.AppendGameTo(FileNameBytes(path));
            } catch (const std::exception& error) {
                ShowErrorBox(tr("Партия не сохранена в «%1»: %2").arg(path, QString::fromStdString(error.what())));
            }
            return;
        }
    } else if (QFileInfo::exists(path) &&
               AskQuestion(tr("Файл «%1» уже есть. Заменить его этой партией?").arg(path)) != QMessageBox::Yes) {
        return;
    }
    SaveGameTo(path);
}

void MainWindow::OpenGame() {
    const QString path = AskGameFileName(false);
    if (!path.isEmpty()) (void)OpenGameFile(path);
}

void MainWindow::SaveGameTo(const QString& path) {
    try {
        game_.SaveGameTo(FileNameBytes(path));
    } catch (const std::exception& error) {
        ShowErrorBox(tr("Партия не сохранена в «%1»: %2").arg(path, QString::fromStdString(error.what())));
    }
}

bool MainWindow::OpenGameFile(const QString& path) {
    // The file is read and every move checked before anything changes: a
    // file that is no game leaves the game on the board as it was.
    GameFileRead read;
    try {
        std::size_t game = 0;
        if (IsPdnFileName(FileNameBytes(path))) {
            const std::vector<PdnGameInfo> games = ListGamesInFile(FileNameBytes(path));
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
        // The one refusal that tells the user what to do is worded here.
        const QString problem = read.Problem == Utf16Refusal
                                    ? tr("UTF-16 не читается: сохраните файл в UTF-8 или Windows-1251")
                                    : QString::fromStdString(read.Problem);
        ShowErrorBox(read.Line > 0 ? tr("«%1», строка %2: %3").arg(path).arg(read.Line).arg(problem)
                                   : tr("«%1»: %2").arg(path, problem));
        return false;
    }
    game_.OpenGame(read.Game);  // a file error on saving the old game stops here
    analysis_->Clear();
    // Opened all the same: the moves are whole, only some letters are not.
    if (!read.Warning.empty())
        ShowMessage(tr("«%1» прочитан не весь: %2").arg(path, QString::fromStdString(read.Warning)));
    return true;
}

int MainWindow::ChooseGameIn(const QString& path, const std::vector<PdnGameInfo>& games) {
    QDialog dialog(this);
    dialog.setObjectName("GameListDialog");
    dialog.setWindowTitle(tr("Партии в файле %1").arg(path));
    auto* table = new QTableWidget(static_cast<int>(games.size()), 6, &dialog);
    table->setObjectName("GameList");
    table->setHorizontalHeaderLabels(
        {tr("Белые"), tr("Чёрные"), tr("Турнир"), tr("Дата"), tr("Результат"), tr("Ходов")});
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (std::size_t row = 0; row < games.size(); ++row) {
        const PdnGameInfo& game = games[row];
        const QString cells[6] = {QString::fromStdString(game.White),  QString::fromStdString(game.Black),
                                  QString::fromStdString(game.Event),  QString::fromStdString(game.Date),
                                  QString::fromStdString(game.Result), QString::number(game.Moves)};
        for (int column = 0; column < 6; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // A game that cannot be opened says why.
            if (!game.Ok) {
                item->setFlags(Qt::NoItemFlags);
                item->setToolTip(tr("Строка %1: %2").arg(game.ProblemLine).arg(QString::fromStdString(game.Problem)));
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
    computerTurnTimer_.stop();
    const bool chosen = dialog.exec() == QDialog::Accepted;
    if (!programEnding_) computerTurnTimer_.start();
    const int row = table->currentRow();
    if (!chosen || row < 0 || !games[static_cast<std::size_t>(row)].Ok) return -1;
    return row;
}

}  // namespace korvel

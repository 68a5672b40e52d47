// What the window tests share: a data folder of their own as the current
// directory, the windows built as the program entry builds them, and
// drivers for the modal dialogs and boxes, which would otherwise wait for a
// person forever.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/position.h"
#include "files/book.h"
#include "files/record.h"
#include "game/clocks.h"
#include "game/movelist.h"
#include "notation/io.h"
#include "search/hash.h"
#include "search/monotonic_clock.h"
#include "search/sort.h"
#include "ui/aboutdialog.h"
#include "ui/analysispanel.h"
#include "ui/boardview.h"
#include "ui/clockview.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"
#include "ui/movelistview.h"
#include "ui/newgamedialog.h"
#include "ui/platform.h"

namespace korvel::testing {

// Settings to enter in the New game dialog.
struct Choice {
    int computer = 1;  // 1 plays Black, 0 plays White, 2 does not play
    bool depthControl = false;
    int minutes = 5;
    int increment = 0;  // seconds a move
    int depth = 10;
    QString name = QString::fromUtf8("Юзер Юзерович :-)))");
    bool randomOpening = false;
    bool classicEngine = false;
    int level = 0;  // full strength
};

void FillNewGameDialog(NewGameDialog* dialog, const Choice& choice);

// Dialog settings: the computer plays `computer` under depth control (quick
// games), or nobody plays and two people share the board under depth
// control.
Choice QuickComputer(int computer, int depth = 2);
Choice NobodyPlays(const QString& name = QString::fromUtf8("Юзер Юзерович :-)))"));

// The game shown, read as the window reads it.
inline GameFlow& Flow() { return TheMainWindow->Flow(); }

// The number of legal moves of a position read, not played on.
inline int LegalMoveCount(korvel::Position position) { return CountLegalMoves(position); }

// 32 cells and the side to move, with the named cells set.
std::string Position(std::initializer_list<std::pair<int, char>> pieces, char side);

// The cell of a square's name ("c3").
int CellNamed(const char* name);

// Closes every message box that opens and keeps its text.
class MessageBoxWatcher {
public:
    MessageBoxWatcher();
    ~MessageBoxWatcher();
    std::vector<QString> texts;
    // Each box's title and buttons, in the same order.
    std::vector<QString> titles;
    std::vector<QMessageBox::StandardButtons> buttons;

private:
    QTimer timer_;
};

// Runs action once on the next modal widget of type T to open.
template <class T>
void WhenModal(std::function<void(T*)> action) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
        if (widget == nullptr || !widget->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        action(widget);
    });
    timer->start();
}

// Chooses path in a file dialog (Qt's own, not the desktop's) and presses
// its Open or Save button. selectFile leaves the name field alone once the
// field has the focus, which it may already have when the dialog is
// answered, so the name is also typed into the field itself.
inline void ChooseInFileDialog(QFileDialog* dialog, const QString& path) {
    dialog->selectFile(path);
    if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(path);
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The data folder: a book whose every line is bookLine.
    void WriteBook(const std::string& bookLine);
    QString DataPath(const QString& name) const { return folder_.filePath(name); }

    // Builds and shows the windows and answers the first New game dialog.
    void StartProgram(const Choice& choice = {});
    // Presses "Новая партия" and answers the dialog.
    void StartNewGame(const Choice& choice);

    static MainWindow* Window() { return TheMainWindow; }
    static Commands& Actions() { return TheMainWindow->Actions(); }
    static NewGameDialog* NewGameBox() { return TheMainWindow->NewGameBox(); }
    static AboutDialog* AboutBox() { return TheMainWindow->AboutBox(); }
    static BoardView* BoardWidget() { return TheMainWindow->BoardWidget(); }
    static AnalysisPanel* Panel() { return TheMainWindow->Analysis(); }
    // The button beside the board that stands for a command.
    static QToolButton* ButtonOf(QAction* action);
    // Clicks a command's button.
    void Click(QAction* action);
    void Click(QAbstractButton* button);
    // The player clicks a square, as the board tells it.
    void ClickSquare(int cell);
    // The piece the board shows on a cell.
    static std::uint8_t Shown(int cell) { return BoardWidget()->Picture().Pieces[static_cast<std::size_t>(cell)]; }
    static bool Marked(std::uint64_t cells, int cell) { return (cells >> cell & 1) != 0; }
    // The move list: its start line, then each ply's move.
    QStringList ListLines() const;
    // A game from this position under the settings in force, opened as a
    // file starting there would be (a file may hold what a set-up refuses).
    void ShowPosition(const std::string& position);
    // Both clocks at these values, in a game opened as a crashed run left
    // it behind (under depth control, so that no clock runs out).
    void SetClocks(std::int32_t white, std::int32_t black);
    // Plays a legal move by two clicks.
    void ClickMove(const std::string& longText);
    // Waits until the condition holds (or fails the test after timeoutMs).
    bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000);
    // Waits until no search of the game runs: its end has been delivered.
    bool WaitForSearchEnd(int timeoutMs = 20000);
    // The auto-saved games in the data folder.
    QStringList SavedGames() const;
    QByteArray ReadSaved(const QString& name) const;

    QTemporaryDir folder_;
    QString previousDirectory_;
    MessageBoxWatcher* boxes_ = nullptr;
};

}  // namespace korvel::testing

#include "ui_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QSettings>
#include <fstream>

#include "files/gamefile.h"

namespace korvel::testing {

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
    // The clocks count up, as two people's games once had to.
    choice.depthControl = true;
    return choice;
}

std::string Position(std::initializer_list<std::pair<int, char>> pieces, char side) {
    std::string text(32, '.');
    for (auto [cell, piece] : pieces)
        for (int k = 0; k < 32; ++k)
            if (PlayableCells[k] == cell) text[k] = piece;
    return text + side;
}

int CellNamed(const char* name) {
    for (int cell = 0; cell < BoardCells; ++cell)
        if (SquareNames[cell] != nullptr && std::string(SquareNames[cell]) == name) return cell;
    ADD_FAILURE() << "no square " << name;
    return 0;
}

void FillNewGameDialog(NewGameDialog* dialog, const Choice& choice) {
    dialog->NameEdit()->setText(choice.name);
    QRadioButton* side[3] = {dialog->ComputerWhite(), dialog->ComputerBlack(), dialog->NoComputer()};
    side[choice.computer]->click();
    (choice.depthControl ? dialog->DepthControl() : dialog->TimeControl())->click();
    dialog->TimeMinutes()->setValue(choice.minutes);
    dialog->Increment()->setValue(choice.increment);
    dialog->Depth()->setValue(choice.depth);
    dialog->RandomOpening()->setChecked(choice.randomOpening);
    dialog->ClassicEngine()->setChecked(choice.classicEngine);
    dialog->Level()->setCurrentIndex(choice.level);
    dialog->OkButton()->click();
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
    // The folder of the pictures earlier versions drew the board with still
    // marks a data folder, also one without its book.
    QDir(folder_.path()).mkdir("img");
    WriteBook("c3d4 f6g5");
    QSettings().clear();  // every test starts as a first run
    // Moves are shown at once; the one test of the animation turns it on.
    QSettings().setValue("view/animation", false);
    // A move from an earlier ply cuts the game without asking, as the tests
    // of play expect; the tests of the choice ask for it.
    QSettings().setValue("game/earliermove", "cut");
    boxes_ = new MessageBoxWatcher;
}

void ProgramTest::TearDown() {
    DestroyWindows();  // saves the game, as at the end of the program
    delete boxes_;
    boxes_ = nullptr;
    QDir::setCurrent(previousDirectory_);

    SetMonotonicClock(nullptr);
}

void ProgramTest::WriteBook(const std::string& bookLine) {
    std::ofstream book(DataPath("fly.dat").toStdString(), std::ios::binary);
    for (int i = 0; i < BookLines; ++i) book << bookLine << "\r\n";
}

void ProgramTest::StartProgram(const Choice& choice) {
    if (TheMainWindow == nullptr) CreateWindows();
    WhenModal<NewGameDialog>([choice](NewGameDialog* dialog) { FillNewGameDialog(dialog, choice); });
    TheMainWindow->show();
    ASSERT_TRUE(WaitFor([] { return TheMainWindow->GameShown(); }, 10000));
}

void ProgramTest::StartNewGame(const Choice& choice) {
    WhenModal<NewGameDialog>([choice](NewGameDialog* dialog) { FillNewGameDialog(dialog, choice); });
    Click(Actions().NewGame);
}

QToolButton* ProgramTest::ButtonOf(QAction* action) {
    for (QToolButton* button : TheMainWindow->findChildren<QToolButton*>())
        if (button->defaultAction() == action) return button;
    return nullptr;
}

void ProgramTest::Click(QAction* action) {
    QToolButton* button = ButtonOf(action);
    if (button == nullptr) {
        action->trigger();
        return;
    }
    Click(button);
}

void ProgramTest::Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

void ProgramTest::ClickSquare(int cell) { emit BoardWidget()->SquareClicked(static_cast<std::uint8_t>(cell)); }

QStringList ProgramTest::ListLines() const {
    const MoveListView* list = TheMainWindow->MoveList();
    QStringList lines;
    for (std::int32_t ply = 0; ply <= list->Plies(); ++ply) lines << list->PlyText(ply);
    return lines;
}

void ProgramTest::ShowPosition(const std::string& position) {
    // Opened as a game file starting there under the settings in force: a
    // file may hold positions a set-up board refuses.
    GameFile game = Flow().SavedGame();
    game.StartPosition = position;
    game.Moves.clear();
    Flow().OpenGame(game);
    ASSERT_EQ(PositionToString(Flow().Shown()), position);
    TheMainWindow->ClearSelection();
}

void ProgramTest::SetClocks(std::int32_t white, std::int32_t black) {
    RecoveredGame recovered;
    recovered.read = ReadGameText(KvgText(Flow().SavedGame()));
    recovered.read.Game.ControlMode = 2;
    recovered.hasClocks = true;
    recovered.whiteClock = white;
    recovered.blackClock = black;
    Flow().OpenRecoveredGame(recovered, true);
}

void ProgramTest::ClickMove(const std::string& longText) {
    for (const Move m : Flow().LegalMoves()) {  // a copy: the clicks renew the list
        if (MoveToLongText(m) != longText) continue;
        ClickSquare(m.From);
        ClickSquare(m.To);
        return;
    }
    ADD_FAILURE() << "no legal move " << longText;
}

bool ProgramTest::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

bool ProgramTest::WaitForSearchEnd(int timeoutMs) {
    return WaitFor([] { return !Flow().Thinking(); }, timeoutMs);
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

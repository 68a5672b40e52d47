// The player's tools at the window: setting up a position, FEN and games
// through the clipboard, a hint, coordinates, and PDN files of many games.
#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QSettings>
#include <QTableWidget>

#include "files/gamefile.h"
#include "search/monotonic_clock.h"
#include "tables/probe.h"
#include "ui/language.h"
#include "ui/verdicttext.h"
#include "ui_fixture.h"

namespace korvel::testing {
namespace {

std::int64_t ToolsNanoseconds = 0;
std::int64_t ToolsClock() { return ToolsNanoseconds; }
void Advance(int ms) { ToolsNanoseconds += std::int64_t{ms} * 1'000'000; }

class Tools : public ProgramTest {
protected:
    void Trigger(QAction* action) { action->trigger(); }
};

TEST_F(Tools, ASetUpPositionBecomesTheGameAndAWrongOneStaysToBeMended) {
    StartProgram(NobodyPlays());
    ClickMove("c3d4");
    Trigger(Actions().SetUp);
    ASSERT_TRUE(TheMainWindow->SettingUp());
    EXPECT_FALSE(ButtonOf(Actions().NewGame)->isEnabled()) << "the game is not touched meanwhile";
    Trigger(Actions().ClearBoard);  // clear
    EXPECT_EQ(Shown(28), Empty);

    // An empty board cannot be played: the mode stays, with the reason.
    Trigger(Actions().PlayFromHere);
    ASSERT_EQ(boxes_->texts.size(), 1u);
    EXPECT_EQ(boxes_->texts[0], QString::fromUtf8("На доске нет ни одной шашки"));
    EXPECT_TRUE(TheMainWindow->SettingUp());

    ClickSquare(28);  // c3: white man
    ClickSquare(5);   // b8: no man on its last row, so a white king
    ClickSquare(24);
    ClickSquare(24);
    ClickSquare(24);  // d4: white man, white king, black man
    EXPECT_EQ(Shown(5), WhiteKing);
    EXPECT_EQ(Shown(24), BlackMan);
    Trigger(Actions().BlackToMove);  // Black to move
    Trigger(Actions().SetUp);        // leaving the mode starts the game
    EXPECT_FALSE(TheMainWindow->SettingUp());
    EXPECT_EQ(SavedGames().size(), 1) << "the game left behind was saved";
    EXPECT_EQ(Flow().Record().StartPosition(), Position({{5, 'W'}, {28, 'w'}, {24, 'b'}}, 'b'));
    EXPECT_EQ(Flow().Record().Length(), 0);
    EXPECT_TRUE(ButtonOf(Actions().NewGame)->isEnabled());
    ClickMove("d4:c3:b2");
    EXPECT_EQ(Flow().Record().Ply(), 1);
}

TEST_F(Tools, GivingUpASetUpLeavesTheGameAsItWas) {
    StartProgram(NobodyPlays());
    ClickMove("c3d4");
    const std::string before = PositionToString(Flow().Shown());
    Trigger(Actions().SetUp);
    Trigger(Actions().ClearBoard);
    Trigger(Actions().CancelSetUp);
    EXPECT_EQ(PositionToString(Flow().Shown()), before);
    EXPECT_EQ(Flow().Record().Length(), 1);
    EXPECT_EQ(Shown(24), WhiteMan);
}

// Setting up a position is nobody's time: the clock of the side to move
// stops, and giving the set-up up finds it as it was.
TEST_F(Tools, SettingUpStopsTheClockAndGivingItUpRestoresIt) {
    SetMonotonicClock(ToolsClock);
    StartProgram(NobodyPlays());  // the clocks count the time used up from zero
    ClickMove("c3d4");
    TheMainWindow->ClockTimer().stop();
    Advance(18000);
    TheMainWindow->ClockTick();
    ASSERT_EQ(Flow().Clocks().Black(), 18000);
    Trigger(Actions().SetUp);
    EXPECT_FALSE(TheMainWindow->ClockTimer().isActive());
    Advance(20000);
    Trigger(Actions().CancelSetUp);  // give it up
    EXPECT_TRUE(TheMainWindow->ClockTimer().isActive());
    EXPECT_EQ(Flow().Clocks().Black(), 18000);
    EXPECT_EQ(TheMainWindow->BlackClockView()->Time(), "00:00:18");
    TheMainWindow->ClockTimer().stop();
    Advance(1000);
    TheMainWindow->ClockTick();
    EXPECT_EQ(Flow().Clocks().Black(), 19000) << "only the time since the set-up was given up";
}

TEST_F(Tools, PositionsAndGamesGoThroughTheClipboard) {
    StartProgram(NobodyPlays());
    ClickMove("c3d4");
    Trigger(Actions().CopyFen);
    const QString fen = QApplication::clipboard()->text();
    EXPECT_TRUE(fen.startsWith("B:W")) << fen.toStdString();
    EXPECT_TRUE(fen.contains("d4")) << "square names";
    Trigger(Actions().CopyGame);
    const QString pdn = QApplication::clipboard()->text();
    EXPECT_TRUE(pdn.contains("c3-d4")) << pdn.toStdString();

    QApplication::clipboard()->setText("W:Wc3,Kh6:Bb8,d8");
    Trigger(Actions().PasteFen);
    const std::string pasted = "bb.........W.........w..........w";  // b8 d8, h6, c3
    EXPECT_EQ(Flow().Record().StartPosition(), pasted);
    EXPECT_EQ(Flow().Record().Length(), 0);

    // Text that is no FEN changes nothing.
    QApplication::clipboard()->setText("hello");
    Trigger(Actions().PasteFen);
    ASSERT_EQ(boxes_->texts.size(), 1u);
    EXPECT_TRUE(boxes_->texts[0].contains("FEN"));
    EXPECT_EQ(Flow().Record().StartPosition(), pasted);

    QApplication::clipboard()->setText(pdn);
    Trigger(Actions().PasteGame);
    EXPECT_EQ(Flow().Record().StartPosition(), InitialPosition);
    EXPECT_EQ(Flow().Record().Length(), 1);
    EXPECT_EQ(ListLines().size(), 2);
}

TEST_F(Tools, AHintMarksALegalMoveAndPlaysNothing) {
    StartProgram(QuickComputer(1, 3));
    const std::string before = PositionToString(Flow().Shown());
    Trigger(Actions().Hint);
    ASSERT_TRUE(WaitForSearchEnd());
    ASSERT_NE(BoardWidget()->Picture().HintFrom, 0);
    bool legal = false;
    for (const Move& m : Flow().LegalMoves())
        legal = legal || (BoardWidget()->Picture().HintFrom == m.From && BoardWidget()->Picture().HintTo == m.To);
    EXPECT_TRUE(legal);
    EXPECT_EQ(PositionToString(Flow().Shown()), before);
    EXPECT_EQ(Flow().Record().Length(), 0);
    ClickMove("c3d4");
    EXPECT_EQ(BoardWidget()->Picture().HintFrom, 0) << "a move takes the hint away";
}

TEST_F(Tools, CoordinatesAreShownUntilSwitchedOffAndTheChoiceIsRemembered) {
    StartProgram(NobodyPlays());
    EXPECT_TRUE(BoardWidget()->Picture().Coordinates);
    Trigger(Actions().Coordinates);
    EXPECT_FALSE(BoardWidget()->Picture().Coordinates);
    EXPECT_FALSE(QSettings().value("view/coordinates").toBool());
    DestroyWindows();
    StartProgram(NobodyPlays());
    EXPECT_FALSE(BoardWidget()->Picture().Coordinates);
}

TEST_F(Tools, OneGameOfAPdnFileOfManyIsChosenAndAGameIsAddedToIt) {
    StartProgram(NobodyPlays());
    const std::string games =
        "[Event \"one\"]\n1. c3-d4 *\n\n[Event \"two\"]\n1. e3-f4 f6-g5 *\n\n"
        "[Event \"three\"]\n1. a3-b4 *\n";
    QFile file(DataPath("many.pdn"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(games.c_str());
    file.close();
    int rows = 0;
    WhenModal<QDialog>([&rows](QDialog* dialog) {
        auto* list = dialog->findChild<QTableWidget*>("GameList");
        rows = list->rowCount();
        list->selectRow(1);
        dialog->accept();
    });
    ASSERT_TRUE(TheMainWindow->OpenGameFile(DataPath("many.pdn")));
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(Flow().Record().Length(), 2);
    EXPECT_EQ(MoveToLongText(Flow().Record()[0].NextMove), "e3f4");

    // Saved onto the file, the game joins the others (the question's
    // default answer).
    WhenModal<QFileDialog>([this](QFileDialog* dialog) { ChooseInFileDialog(dialog, DataPath("many.pdn")); });
    Click(Actions().Save);
    EXPECT_EQ(ListGamesInFile(DataPath("many.pdn").toStdString()).size(), 4u);
}

// An older Russian database in Windows-1251 once listed "\xEF\xBF\xBD" for
// every letter of its names; a byte of no character is read all the same,
// and the box says so.
TEST_F(Tools, TheGameListOfAWindows1251FileShowsItsNames) {
    StartProgram(NobodyPlays());
    // "Иванов" and "Петров" in Windows-1251; 0x98 is no character of it.
    const std::string games =
        "[White \"\xC8\xE2\xE0\xED\xEE\xE2\"]\r\n[Black \"\xCF\xE5\xF2\xF0\xEE\xE2\"]\r\n"
        "1. c3-d4 *\r\n\r\n[White \"\xCF\xE5\xF2\xF0\xEE\xE2\"]\r\n1. e3-f4 *\r\n";
    for (const std::string& text : {games, games + "{\x98}\r\n"}) {
        QFile file(DataPath("old.pdn"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.c_str());
        file.close();
        QStringList names;
        WhenModal<QDialog>([&names](QDialog* dialog) {
            auto* list = dialog->findChild<QTableWidget*>("GameList");
            for (int row = 0; row < list->rowCount(); ++row)
                names << list->item(row, 0)->text() + " - " + list->item(row, 1)->text();
            list->selectRow(1);
            dialog->accept();
        });
        boxes_->texts.clear();
        ASSERT_TRUE(TheMainWindow->OpenGameFile(DataPath("old.pdn")));
        EXPECT_EQ(names, (QStringList{QString::fromUtf8("Иванов - Петров"), QString::fromUtf8("Петров - ")}));
        EXPECT_EQ(MoveToLongText(Flow().Record()[0].NextMove), "e3f4");
        // The side its tags leave unnamed is called by its colour.
        EXPECT_EQ(TheMainWindow->windowTitle(), QString::fromUtf8("Играют Петров и Чёрные"))
            << TheMainWindow->windowTitle().toStdString();
        if (text == games) {
            EXPECT_TRUE(boxes_->texts.empty()) << boxes_->texts.front().toStdString();
        } else {
            ASSERT_EQ(boxes_->texts.size(), 1u);
            EXPECT_TRUE(boxes_->texts[0].contains(QString::fromUtf8("прочитан не весь: line 7:")))
                << boxes_->texts[0].toStdString();
        }
    }
}

// Three kings against one: the title gives the tables' verdict while the
// position is set up, for the side to move chosen, and the analysis of the
// game started from it shows it in the Output window's score column.
TEST_F(Tools, TheTablesVerdictShowsWhileSettingUpAndInTheOutputWindow) {
    StartProgram(NobodyPlays());
    ASSERT_TRUE(Window()->Flow().LoadTables({KORVEL_TABLES_DIR}));
    Trigger(Actions().SetUp);
    Trigger(Actions().ClearBoard);  // clear
    const auto title = [] { return Window()->windowTitle().toStdString(); };
    EXPECT_EQ(title().find("таблицам"), std::string::npos) << "nothing on an empty board";
    ClickSquare(8);  // h8: a white king, no man on its last row
    for (int click = 0; click < 2; ++click) {
        ClickSquare(37);  // c1: white king
        ClickSquare(38);  // e1: white king
    }
    for (int click = 0; click < 4; ++click) ClickSquare(14);  // b6: black king
    EXPECT_TRUE(title().ends_with("ход белых — по таблицам: выигрыш, ходов: 11")) << title();
    Trigger(Actions().BlackToMove);  // Black to move
    EXPECT_TRUE(title().ends_with("ход чёрных — по таблицам: проигрыш, ходов: 11")) << title();
    ClickSquare(30);  // g3: a white man, the fifth piece
    // Beyond the tables of four pieces the tests build; within those of five
    // (./build.sh tables makes them into the same folder).
    if (korvel::tables::TableSet({KORVEL_TABLES_DIR}).Pieces() < 5) {
        EXPECT_TRUE(title().ends_with("ход чёрных")) << "outside the tables: " << title();
    }
    for (int click = 0; click < 4; ++click) ClickSquare(30);  // g3: on round to empty
    Trigger(Actions().SetUp);                                 // play from it

    Click(Actions().Analyse);
    ASSERT_TRUE(WaitForSearchEnd());
    EXPECT_EQ(Panel()->Table()->item(0, 4)->text().toStdString(), "проигр. 11");
    EXPECT_EQ(Panel()->Table()->item(0, 4)->toolTip().toStdString(), "проигрыш, ходов: 11");

    InstallLanguage("en");
    EXPECT_EQ(Panel()->Table()->item(0, 4)->text().toStdString(), "loss in 11") << "a score follows the language";
    EXPECT_EQ(VerdictText({tables::Verdict::Win, 1}), "win in 1 move");
    EXPECT_EQ(VerdictText({tables::Verdict::Loss, 22}), "loss in 11 moves");
    EXPECT_EQ(VerdictText({tables::Verdict::Loss, 0}), "loss");
    EXPECT_EQ(VerdictText({tables::Verdict::Draw, 0}), "draw");
    EXPECT_EQ(ShortVerdictText({tables::Verdict::Win, 21}), "win in 11");
    InstallLanguage("ru");
}

}  // namespace
}  // namespace korvel::testing

// The program at home on a desktop: menu commands and keys, remembered
// settings, the window's size and full screen, the two languages, a game
// named at start, clocks and the analysis dock that never hide what they show.
#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QDockWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QTableWidget>

#include "ui/language.h"
#include "ui/reviewpanel.h"
#include "ui/verdicttext.h"
#include "ui_fixture.h"

namespace korvel::testing {
namespace {

class Desktop : public ProgramTest {
protected:
    void TearDown() override {
        InstallLanguage("ru");
        ProgramTest::TearDown();
    }

    // Shortcuts reach the window that is active.
    void Key(QKeySequence keys) {
        QApplication::setActiveWindow(TheMainWindow);
        QTest::keySequence(TheMainWindow, keys);
    }
};

TEST_F(Desktop, MenuCommandsAndKeysShareTheButtonsHandlersAndStates) {
    StartProgram(QuickComputer(1));
    EXPECT_FALSE(Actions().StepBack->isEnabled()) << "nothing to step back to";
    EXPECT_FALSE(Actions().TakeBack->isEnabled());

    ClickMove("c3d4");
    ASSERT_TRUE(WaitFor([] { return Flow().Record().Ply() == 2; }, 10000));
    const Commands& c = Actions();
    for (QAction* a : {c.StepBack, c.StepForward, c.ToStart, c.ToEnd})
        EXPECT_EQ(a->isEnabled(), ButtonOf(a)->isEnabled()) << a->objectName().toStdString();

    // Against the computer a take-back goes back to the player's last turn.
    Key(QKeySequence::Undo);
    EXPECT_EQ(Flow().Record().Ply(), 0);
    Key(Qt::Key_Right);
    EXPECT_EQ(Flow().Record().Ply(), 1);
    Key(Qt::Key_End);
    EXPECT_EQ(Flow().Record().Ply(), 2);
    Key(Qt::Key_Home);
    EXPECT_EQ(Flow().Record().Ply(), 0);
    Key(Qt::Key_Left);
    EXPECT_EQ(Flow().Record().Ply(), 0) << "a step before the start does nothing";

    // Between two people a take-back is one ply.
    StartNewGame(NobodyPlays());
    ClickMove("c3d4");
    ClickMove("f6g5");
    Key(QKeySequence::Undo);
    EXPECT_EQ(Flow().Record().Ply(), 1);
}

TEST_F(Desktop, EscapeStopsAnAnalysisAndTheGuardHoldsTheMenuToo) {
    StartProgram(NobodyPlays());
    bool heldDuringSearch = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!Flow().Thinking()) return;
        poll.stop();
        heldDuringSearch =
            !Actions().NewGame->isEnabled() && !Actions().TakeBack->isEnabled() && Actions().Stop->isEnabled();
        QApplication::setActiveWindow(TheMainWindow);
        QTest::keyClick(TheMainWindow, Qt::Key_Escape);
    });
    poll.start();
    Actions().Analyse->trigger();
    ASSERT_TRUE(WaitForSearchEnd());
    EXPECT_TRUE(heldDuringSearch);
    EXPECT_TRUE(Actions().NewGame->isEnabled());
}

TEST_F(Desktop, SettingsSurviveARestart) {
    Choice choice = QuickComputer(0, 7);
    choice.name = QString::fromUtf8("Анна");
    choice.classicEngine = true;
    StartProgram(choice);
    EXPECT_FALSE(TheMainWindow->WhiteAtBottom()) << "the player's Black at the bottom";
    Click(Actions().TurnBoard);  // the player likes the board turned
    EXPECT_TRUE(TheMainWindow->WhiteAtBottom());
    DestroyWindows();

    CreateWindows();
    EXPECT_EQ(NewGameBox()->NameEdit()->text(), QString::fromUtf8("Анна"));
    EXPECT_TRUE(NewGameBox()->ComputerWhite()->isChecked());
    EXPECT_TRUE(NewGameBox()->DepthControl()->isChecked());
    EXPECT_EQ(NewGameBox()->Depth()->value(), 7);
    EXPECT_TRUE(NewGameBox()->Depth()->isEnabled());
    EXPECT_TRUE(NewGameBox()->ClassicEngine()->isChecked());
    WhenModal<NewGameDialog>([](NewGameDialog* dialog) { dialog->OkButton()->click(); });
    TheMainWindow->show();
    ASSERT_TRUE(WaitFor([] { return TheMainWindow->GameShown(); }, 10000));
    EXPECT_TRUE(TheMainWindow->WhiteAtBottom()) << "still turned";
}

TEST_F(Desktop, BothLanguagesAndTheSwitchBetweenThem) {
    StartProgram(NobodyPlays(QString::fromUtf8("Юзер")));
    EXPECT_EQ(ButtonOf(Actions().ComputerMove)->text(), QString::fromUtf8("Ход компьютера"));
    EXPECT_EQ(ListLines().first(), QString::fromUtf8("Начало партии"));

    QAction* english = nullptr;
    for (QAction* action : Actions().Languages->actions())
        if (action->data().toString() == "en") english = action;
    ASSERT_NE(english, nullptr);
    ASSERT_TRUE(QFile::exists(":/i18n/korvel_en.qm")) << "the translation is built in";
    english->trigger();
    EXPECT_EQ(CurrentLanguage(), "en");
    EXPECT_EQ(QSettings().value("language").toString(), "en");
    EXPECT_EQ(ButtonOf(Actions().ComputerMove)->text(), "Computer move");
    EXPECT_EQ(ButtonOf(Actions().NewGame)->text(), "New game");
    EXPECT_EQ(ListLines().first(), "Game start");
    EXPECT_EQ(TheMainWindow->windowTitle().toStdString(), "Юзер: a game between two players");
    EXPECT_EQ(Window()->menuBar()->actions().first()->text(), "&Game");
    EXPECT_EQ(Window()->WhiteClockView()->Side(), "White");
    EXPECT_EQ(Window()->MoveList()->horizontalHeaderItem(1)->text(), "Black");
    EXPECT_EQ(NewGameBox()->windowTitle(), "New game");
    EXPECT_EQ(NewGameBox()->ComputerBlack()->text(), "Computer plays Black");
    EXPECT_EQ(Panel()->Heading(5), "Best line");
    EXPECT_EQ(AboutBox()->windowTitle(), "About");

    InstallLanguage("ru");
    EXPECT_EQ(ButtonOf(Actions().ComputerMove)->text(), QString::fromUtf8("Ход компьютера"));
    EXPECT_EQ(Panel()->Heading(5), QString::fromUtf8("Лучший вариант"));
    EXPECT_EQ(TheMainWindow->windowTitle().toStdString(), "Юзер: партия двух игроков");
}

TEST_F(Desktop, AGameNamedAtStartOpensInPlaceOfTheFirstDialog) {
    QFile game(DataPath("start.kvg"));
    ASSERT_TRUE(game.open(QIODevice::WriteOnly));
    game.write("Korvel v 1.04\r\nbbbbbbbbbbbb........wwwwwwwwwwwww\r\nx\r\n2\r\n2\r\n5\r\n4\r\n2\r\n1\r\nc3d4\r\n");
    game.close();
    CreateWindows();
    TheMainWindow->SetStartupFile(DataPath("start.kvg"));
    TheMainWindow->show();
    ASSERT_TRUE(WaitFor([] { return TheMainWindow->GameShown(); }, 10000));
    EXPECT_EQ(Flow().Record().Length(), 1);
    EXPECT_TRUE(boxes_->texts.empty());
}

TEST_F(Desktop, ABadGameNamedAtStartIsReportedAndTheDialogComesAsUsual) {
    CreateWindows();
    TheMainWindow->SetStartupFile(DataPath("missing.kvg"));
    StartProgram(NobodyPlays());
    ASSERT_EQ(boxes_->texts.size(), 1u);
    EXPECT_TRUE(boxes_->texts[0].contains("missing.kvg"));
    EXPECT_EQ(Flow().Record().Length(), 0);
}

TEST_F(Desktop, ClockBoxesShowNegativeAndLongTimesWhole) {
    StartProgram(NobodyPlays());
    for (std::int32_t ms : {-50000, 360000000, -360000000, 0}) {
        SetClocks(ms, 0);
        TheMainWindow->ShowClocks();
        const QString text = TheMainWindow->WhiteClockView()->Time();
        EXPECT_EQ(text.toStdString(), ClockText(ms));
        const QLabel* shown = TheMainWindow->WhiteClockView()->TimeLabel();
        EXPECT_LE(QFontMetrics(shown->font()).horizontalAdvance(text), shown->contentsRect().width())
            << text.toStdString();
    }
}

TEST_F(Desktop, TheAnalysisDockStandsBesideTheBoardAndFloatsWhereItWasLeft) {
    StartProgram(NobodyPlays());
    QDockWidget* dock = Window()->AnalysisDock();
    const QRect board(BoardWidget()->mapToGlobal(QPoint(0, 0)), BoardWidget()->size());
    const QRect docked(dock->mapToGlobal(QPoint(0, 0)), dock->size());
    EXPECT_TRUE(dock->isVisible());
    EXPECT_FALSE(docked.intersects(board)) << "beside the board, never over it";
    // The best line wraps in the width it has, so that it is read whole.
    Panel()->AddReportRow(
        {"9", "1.5", "100", "66", "12", " c3d4 f6g5 g3h4 g7f6 b2c3 h6g7 a1b2 h8g7 c3b4 g5h6 d4c5 b6d4 e3c5 d6b4 a3c5"});
    EXPECT_TRUE(Panel()->Table()->wordWrap());
    EXPECT_EQ(Panel()->Cell(0, 5), "c3d4 f6g5 g3h4 g7f6 b2c3 h6g7 a1b2 h8g7 c3b4 g5h6 d4c5 b6d4 e3c5 d6b4 a3c5");

    // Floated, it keeps its place and size for the next run.
    dock->setFloating(true);
    dock->setGeometry(40, 50, 500, 160);
    QTest::qWait(10);
    const QRect place = dock->geometry();
    DestroyWindows();
    CreateWindows();
    StartProgram(NobodyPlays());
    dock = Window()->AnalysisDock();
    EXPECT_TRUE(dock->isFloating());
    EXPECT_EQ(dock->geometry(), place) << "where it was left, as large as it was";

    // Left off every screen, it comes back onto one.
    dock->setGeometry(-4000, -3000, 500, 160);
    Click(Actions().ShowAnalysis);
    const QRect screen = Window()->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(dock->frameGeometry())) << dock->x() << "," << dock->y();
}

TEST_F(Desktop, TheWindowResizesRemembersItsSizeAndFitsASmallScreen) {
    StartProgram(NobodyPlays());
    // A small netbook screen, 1024x600, with room for a panel and a frame.
    EXPECT_LE(Window()->minimumSize().width(), 1000);
    EXPECT_LE(Window()->minimumSizeHint().height(), 560);
    EXPECT_LE(Window()->minimumSizeHint().width(), 1000);
    EXPECT_NE(Window()->minimumSize(), Window()->maximumSize()) << "the window can be resized";

    Window()->resize(900, 560);
    QTest::qWait(10);
    const int small = BoardWidget()->SquareSize();
    Window()->resize(1500, 1000);
    QTest::qWait(10);
    EXPECT_GT(BoardWidget()->SquareSize(), small) << "the board takes the room it is given";
    EXPECT_EQ(BoardWidget()->SquareRect(5).width(), BoardWidget()->SquareRect(5).height());
    const QSize size = Window()->size();
    DestroyWindows();
    CreateWindows();
    EXPECT_EQ(Window()->size(), size);

    // F11 fills the screen, and again gives the window back.
    StartProgram(NobodyPlays());
    Actions().FullScreen->trigger();
    EXPECT_TRUE(Window()->isFullScreen());
    EXPECT_EQ(Actions().FullScreen->shortcut(), QKeySequence(Qt::Key_F11));
    Actions().FullScreen->trigger();
    EXPECT_FALSE(Window()->isFullScreen());
}

// The name offered in the New game dialog speaks the windows' language
// until the player gives a name of their own.
TEST_F(Desktop, TheOfferedNameIsInTheWindowsLanguageUntilThePlayerGivesOne) {
    const QString russian = QString::fromUtf8("Юзер Юзерович :-)))");
    const QString english = QStringLiteral("Joe User :-)))");
    // A Russian default saved by an earlier version is still the default.
    QSettings().setValue("newgame/name", russian);
    InstallLanguage("en");
    CreateWindows();
    EXPECT_EQ(NewGameBox()->NameEdit()->text(), english);

    StartProgram(NobodyPlays(english));
    EXPECT_EQ(TheMainWindow->windowTitle(), english + ": a game between two players");
    DestroyWindows();
    InstallLanguage("ru");
    CreateWindows();
    EXPECT_EQ(NewGameBox()->NameEdit()->text(), russian) << "the default taken in English is offered in Russian";
    InstallLanguage("en");
    EXPECT_EQ(NewGameBox()->NameEdit()->text(), english) << "and follows a switch";

    NewGameBox()->NameEdit()->setText(QString::fromUtf8("Иван"));
    InstallLanguage("ru");
    EXPECT_EQ(NewGameBox()->NameEdit()->text(), QString::fromUtf8("Иван")) << "a name typed stays";
    StartProgram(NobodyPlays(QString::fromUtf8("Иван")));
    DestroyWindows();
    InstallLanguage("en");
    CreateWindows();
    EXPECT_EQ(NewGameBox()->NameEdit()->text(), QString::fromUtf8("Иван")) << "and is remembered as it is";
}

// The Output window's seconds and scores have the language's decimal sign,
// also for the lines shown before a switch.
TEST_F(Desktop, TheOutputWindowWritesNumbersInTheWindowsLanguage) {
    InstallLanguage("ru");
    CreateWindows();
    EXPECT_EQ(Window()->AnalysisDock()->windowTitle(), QString::fromUtf8("Расчёт"));
    EXPECT_EQ(ButtonOf(Actions().ShowAnalysis)->text(), QString::fromUtf8("Показать расчёт"));
    Panel()->Clear();
    Panel()->AddReportRow({"1", "0.5", "100", "0", "-35", " c3d4"});
    Panel()->AddReportRow({"2", "1234.25", "2000", "1000", "-35", " c3d4"});
    const auto seconds = [](int line) { return Panel()->Cell(line, 1); };
    EXPECT_EQ(seconds(0), "1234,25");
    EXPECT_EQ(seconds(1), "0,5");
    EXPECT_EQ(Panel()->Cell(1, 4), "-0,35");

    InstallLanguage("en");
    EXPECT_EQ(seconds(0), "1234.25");
    EXPECT_EQ(seconds(1), "0.5");
    EXPECT_EQ(Panel()->Cell(1, 4), "-0.35");
    Panel()->AddReportRow({"3", "2", "3000", "1000", "-35", " c3d4"});
    EXPECT_EQ(seconds(0), "2");
    EXPECT_EQ(seconds(2), "0.5");
    EXPECT_EQ(Window()->AnalysisDock()->windowTitle(), "Output");
    EXPECT_EQ(ButtonOf(Actions().ShowAnalysis)->text(), "Show Output");
    EXPECT_EQ(Actions().ShowAnalysis->text(), "Show &Output");
}

// A score reads the same wherever a person reads it: men with a sign and
// two decimals in the language's numbers, a won game by its moves to the
// end. Counts take the language's plural forms: Russian has three of them.
TEST_F(Desktop, ScoresAndCountsAsEachLanguageWritesThem) {
    struct ScoreCase {
        std::int32_t score;
        const char* russian;
        const char* english;
    };
    const ScoreCase scores[] = {
        {38, "+0,38", "+0.38"},
        {-68, "-0,68", "-0.68"},
        {0, "0,00", "0.00"},
        {1250, "+12,50", "+12.50"},
        {WinScore - 5, "выигр. 3", "win in 3"},
        {-(WinScore - 4), "проигр. 2", "loss in 2"},
        {WinScore, "выигр.", "win"},
        {-WinScore, "проигр.", "loss"},
    };
    InstallLanguage("ru");
    StartProgram(NobodyPlays());
    GameReview review;
    review.Plies.resize(1);
    review.Plies[0].Analysed = true;
    review.White = {1, 2, 5, 35};
    review.Black = {21, 22, 0, 250};
    ReviewPanel panel;
    panel.ShowReview(review, true);
    const auto summary = [&panel] { return panel.findChild<QLabel*>("ReviewSummary")->toolTip(); };
    // 21, 22 and 25 white men: more than a side may have.
    const QString men = QStringLiteral("W:Wa1,c1,e1,g1,b2,d2,f2,h2,a3,c3,e3,g3,b4,d4,f4,h4,a5,c5,e5,g5,b6");
    const auto pasteWhiteMen = [this, &men](const char* more) {
        QApplication::clipboard()->setText(men + QString::fromUtf8(more) + QStringLiteral(":Bh8"));
        Actions().PasteFen->trigger();
        return boxes_->texts.empty() ? QString() : boxes_->texts.back();
    };

    for (const ScoreCase& c : scores) EXPECT_EQ(ScoreText(c.score).toStdString(), c.russian) << c.score;
    EXPECT_TRUE(
        summary().contains(QString::fromUtf8("Белые: 1 неточность, 2 ошибки, 5 грубых ошибок; "
                                             "потеря в среднем 0,35 за ход")))
        << summary().toStdString();
    EXPECT_TRUE(
        summary().contains(QString::fromUtf8("Чёрные: 21 неточность, 22 ошибки, 0 грубых ошибок; "
                                             "потеря в среднем 2,50 за ход")))
        << summary().toStdString();
    EXPECT_EQ(pasteWhiteMen("").toStdString(), "У белых 21 шашка, а можно не больше 12");
    EXPECT_EQ(pasteWhiteMen(",d6").toStdString(), "У белых 22 шашки, а можно не больше 12");
    EXPECT_EQ(pasteWhiteMen(",d6,f6,h6,a7").toStdString(), "У белых 25 шашек, а можно не больше 12");

    InstallLanguage("en");
    for (const ScoreCase& c : scores) EXPECT_EQ(ScoreText(c.score).toStdString(), c.english) << c.score;
    EXPECT_TRUE(summary().contains("White: 1 inaccuracy, 2 mistakes, 5 blunders; average loss 0.35 per move"))
        << summary().toStdString();
    EXPECT_TRUE(summary().contains("Black: 21 inaccuracies, 22 mistakes, 0 blunders; average loss 2.50 per move"))
        << summary().toStdString();
    EXPECT_EQ(pasteWhiteMen("").toStdString(), "White has 21 pieces; at most 12 are allowed");
}

}  // namespace
}  // namespace korvel::testing

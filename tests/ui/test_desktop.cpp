// The program at home on a desktop: menu commands and keys, remembered
// settings, the two languages, a game named at start, clocks and the Output
// window that never hide what they show.
#include <QAction>
#include <QActionGroup>
#include <QFontMetrics>
#include <QMenuBar>
#include <QSettings>
#include <QTableWidget>

#include "ui/language.h"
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
        QApplication::setActiveWindow(Form1);
        QTest::keySequence(Form1, keys);
    }
};

TEST_F(Desktop, MenuCommandsAndKeysShareTheButtonsHandlersAndStates) {
    StartProgram(QuickComputer(1));
    for (int number : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})
        ASSERT_NE(Form1->ButtonAction[number], nullptr) << number;
    EXPECT_FALSE(Form1->ButtonAction[5]->isEnabled()) << "nothing to step back to";
    EXPECT_FALSE(Form1->TakeBackAction->isEnabled());

    ClickMove("c3d4");
    ASSERT_TRUE(WaitFor([] { return GamePly == 2; }, 10000));
    for (int number : {5, 6, 7, 8})
        EXPECT_EQ(Form1->ButtonAction[number]->isEnabled(), Button(number)->isEnabled()) << number;

    // Against the computer a take-back goes back to the player's last turn.
    Key(QKeySequence::Undo);
    EXPECT_EQ(GamePly, 0);
    Key(Qt::Key_Right);
    EXPECT_EQ(GamePly, 1);
    Key(Qt::Key_End);
    EXPECT_EQ(GamePly, 2);
    Key(Qt::Key_Home);
    EXPECT_EQ(GamePly, 0);
    Key(Qt::Key_Left);
    EXPECT_EQ(GamePly, 0) << "a step before the start does nothing";

    // Between two people a take-back is one ply.
    StartNewGame(NobodyPlays());
    ClickMove("c3d4");
    ClickMove("f6g5");
    Key(QKeySequence::Undo);
    EXPECT_EQ(GamePly, 1);
}

TEST_F(Desktop, EscapeStopsAnAnalysisAndTheGuardHoldsTheMenuToo) {
    StartProgram(NobodyPlays());
    bool heldDuringSearch = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!Thinking) return;
        poll.stop();
        heldDuringSearch = !Form1->ButtonAction[1]->isEnabled() && !Form1->TakeBackAction->isEnabled() &&
                           Form1->ButtonAction[12]->isEnabled();
        QApplication::setActiveWindow(Form1);
        QTest::keyClick(Form1, Qt::Key_Escape);
    });
    poll.start();
    Form1->ButtonAction[10]->trigger();
    ASSERT_TRUE(WaitForSearchEnd());
    EXPECT_TRUE(heldDuringSearch);
    EXPECT_TRUE(Form1->ButtonAction[1]->isEnabled());
}

TEST_F(Desktop, SettingsSurviveARestart) {
    Choice choice = QuickComputer(0, 7);
    choice.name = QString::fromUtf8("Анна");
    choice.classicEngine = true;
    StartProgram(choice);
    EXPECT_EQ(Form1->WhiteAtBottom, 0) << "the player's Black at the bottom";
    Click(Button(4));  // the player likes the board turned
    EXPECT_EQ(Form1->WhiteAtBottom, 1);
    DestroyWindows();

    CreateWindows();
    EXPECT_EQ(Form4->Edit1->text(), QString::fromUtf8("Анна"));
    EXPECT_TRUE(Form4->RadioButton2->isChecked());
    EXPECT_TRUE(Form4->RadioButton5->isChecked());
    EXPECT_EQ(Form4->SpinEdit2->value(), 7);
    EXPECT_TRUE(Form4->SpinEdit2->isEnabled());
    EXPECT_TRUE(Form4->ClassicEngineBox->isChecked());
    WhenModal<TForm4>([](TForm4* dialog) { dialog->BitBtn1->click(); });
    Form1->show();
    ASSERT_TRUE(WaitFor([] { return Form1->GameShown(); }, 10000));
    EXPECT_EQ(Form1->WhiteAtBottom, 1) << "still turned";
}

TEST_F(Desktop, BothLanguagesAndTheSwitchBetweenThem) {
    StartProgram(NobodyPlays(QString::fromUtf8("Юзер")));
    EXPECT_EQ(Button(11)->text(), QString::fromUtf8("Ход компа"));
    EXPECT_EQ(ListLines().first(), QString::fromUtf8("Партия:"));

    QAction* english = nullptr;
    for (QAction* action : Form1->LanguageActions->actions())
        if (action->data().toString() == "en") english = action;
    ASSERT_NE(english, nullptr);
    ASSERT_TRUE(QFile::exists(":/i18n/korvel_en.qm")) << "the translation is built in";
    english->trigger();
    EXPECT_EQ(CurrentLanguage(), "en");
    EXPECT_EQ(QSettings().value("language").toString(), "en");
    EXPECT_EQ(Button(11)->text(), "Computer move");
    EXPECT_EQ(Button(1)->text(), "New game");
    EXPECT_EQ(ListLines().first(), "Game:");
    EXPECT_EQ(Form1->windowTitle(), QString::fromUtf8(ProgramTitle) + QString::fromUtf8(" plays Юзер"));
    EXPECT_EQ(Form1->MenuBar->actions().first()->text(), "&Game");
    EXPECT_EQ(Form4->windowTitle(), "New game");
    EXPECT_EQ(Form4->RadioButton1->text(), "Computer plays Black");
    EXPECT_EQ(Form2->StringGrid1->item(0, 5)->text(), "Best line");
    EXPECT_EQ(Form3->windowTitle(), "About...");

    InstallLanguage("ru");
    EXPECT_EQ(Button(11)->text(), QString::fromUtf8("Ход компа"));
    EXPECT_EQ(Form2->StringGrid1->item(0, 5)->text(), QString::fromUtf8("Лучшый вариант"));
    EXPECT_EQ(Form1->windowTitle(), QString::fromUtf8(ProgramTitle) + QString::fromUtf8(" играет Юзер"));
}

TEST_F(Desktop, AGameNamedAtStartOpensInPlaceOfTheFirstDialog) {
    QFile game(DataPath("start.kvg"));
    ASSERT_TRUE(game.open(QIODevice::WriteOnly));
    game.write("Korvel v 1.04\r\nbbbbbbbbbbbb........wwwwwwwwwwwww\r\nx\r\n2\r\n2\r\n5\r\n4\r\n2\r\n1\r\nc3d4\r\n");
    game.close();
    CreateWindows();
    Form1->SetStartupFile(DataPath("start.kvg"));
    Form1->show();
    ASSERT_TRUE(WaitFor([] { return Form1->GameShown(); }, 10000));
    EXPECT_EQ(GameLength, 1);
    EXPECT_TRUE(boxes_->texts.empty());
}

TEST_F(Desktop, ABadGameNamedAtStartIsReportedAndTheDialogComesAsUsual) {
    CreateWindows();
    Form1->SetStartupFile(DataPath("missing.kvg"));
    StartProgram(NobodyPlays());
    ASSERT_EQ(boxes_->texts.size(), 1u);
    EXPECT_TRUE(boxes_->texts[0].contains("missing.kvg"));
    EXPECT_EQ(GameLength, 0);
}

TEST_F(Desktop, ClockBoxesShowNegativeAndLongTimesWhole) {
    StartProgram(NobodyPlays());
    for (std::int32_t ms : {-50000, 360000000, -360000000, 0}) {
        WhiteClock = ms;
        Form1->ShowClocks();
        const QString text = Form1->Memo1->toPlainText();
        EXPECT_EQ(text.toStdString(), ClockText(ms));
        EXPECT_LE(QFontMetrics(Form1->Memo1->font()).horizontalAdvance(text),
                  Form1->Memo1->contentsRect().width())
            << text.toStdString();
    }
}

TEST_F(Desktop, TheOutputWindowOpensClearOfTheBoardAndKeepsItsPlace) {
    StartProgram(NobodyPlays());
    Click(Button(9));
    const QRect board(Form1->Pole->mapToGlobal(QPoint(0, 0)), Form1->Pole->size());
    EXPECT_FALSE(Form2->frameGeometry().intersects(board))
        << "Output at " << Form2->frameGeometry().x() << "," << Form2->frameGeometry().y();
    // The best line takes the window's extra width, and a long line is read
    // whole from its tooltip.
    Form2->resize(Form2->width() + 200, Form2->height());
    QTest::qWait(10);
    EXPECT_GT(Form2->StringGrid1->columnWidth(5), 386);
    Form2->AddReportRow({"9", "1.5", "100", "66", "12", " c3d4 f6g5 g3h4 g7f6 b2c3 h6g7 a1b2"});
    EXPECT_EQ(Form2->StringGrid1->item(1, 5)->toolTip(), "c3d4 f6g5 g3h4 g7f6 b2c3 h6g7 a1b2");

    Form2->move(5, 6);
    const QRect place = Form2->geometry();
    DestroyWindows();
    CreateWindows();
    StartProgram(NobodyPlays());
    Click(Button(9));
    EXPECT_EQ(Form2->geometry(), place) << "where it was left, as large as it was";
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
    EXPECT_EQ(Form4->Edit1->text(), english);

    StartProgram(NobodyPlays(english));
    EXPECT_EQ(Form1->windowTitle(), QString::fromUtf8(ProgramTitle) + " plays " + english);
    DestroyWindows();
    InstallLanguage("ru");
    CreateWindows();
    EXPECT_EQ(Form4->Edit1->text(), russian) << "the default taken in English is offered in Russian";
    InstallLanguage("en");
    EXPECT_EQ(Form4->Edit1->text(), english) << "and follows a switch";

    Form4->Edit1->setText(QString::fromUtf8("Иван"));
    InstallLanguage("ru");
    EXPECT_EQ(Form4->Edit1->text(), QString::fromUtf8("Иван")) << "a name typed stays";
    StartProgram(NobodyPlays(QString::fromUtf8("Иван")));
    DestroyWindows();
    InstallLanguage("en");
    CreateWindows();
    EXPECT_EQ(Form4->Edit1->text(), QString::fromUtf8("Иван")) << "and is remembered as it is";
}

// The Output window's seconds have the language's decimal sign, also for
// the lines shown before a switch.
TEST_F(Desktop, TheOutputWindowWritesNumbersInTheWindowsLanguage) {
    InstallLanguage("ru");
    CreateWindows();
    EXPECT_EQ(Form2->windowTitle(), QString::fromUtf8("Расчёт"));
    EXPECT_EQ(Button(9)->text(), QString::fromUtf8("Показать расчёт"));
    Form2->ResetGrid();
    Form2->AddReportRow({"1", "0.5", "100", "0", "-35", " c3d4"});
    Form2->AddReportRow({"2", "1234.25", "2000", "1000", "-35", " c3d4"});
    const auto seconds = [](int row) { return Form2->StringGrid1->item(row, 1)->text(); };
    EXPECT_EQ(seconds(1), "1234,25");
    EXPECT_EQ(seconds(2), "0,5");
    EXPECT_EQ(seconds(3), "");

    InstallLanguage("en");
    EXPECT_EQ(seconds(1), "1234.25");
    EXPECT_EQ(seconds(2), "0.5");
    EXPECT_EQ(seconds(3), "");
    Form2->AddReportRow({"3", "2", "3000", "1000", "-35", " c3d4"});
    EXPECT_EQ(seconds(1), "2");
    EXPECT_EQ(seconds(3), "0.5");
    EXPECT_EQ(Form2->windowTitle(), "Output");
    EXPECT_EQ(Button(9)->text(), "Show Output");
    EXPECT_EQ(Form1->ButtonAction[9]->text(), "Show &Output");
}

}  // namespace
}  // namespace korvel::testing

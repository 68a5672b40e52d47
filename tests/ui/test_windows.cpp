// The windows as built: captions, places, sizes, initial states; the Output
// grid's filling; the New game dialog's reading; the About box.
#include <QGroupBox>
#include <QComboBox>
#include <QLabel>
#include <QDockWidget>
#include <QSettings>
#include <QTableWidget>

#include "ui/language.h"
#include "ui_fixture.h"

namespace korvel::testing {
namespace {

ReportRow Row(const char* depth, const char* line) { return {depth, "0.5", "100", "0", "-35", line}; }

using Windows = ProgramTest;

TEST_F(Windows, TheButtonsBesideTheBoardShowTheirCommands) {
    StartProgram();
    Commands& c = Actions();
    struct ExpectedButton {
        QAction* command;
        const char* caption;
    };
    const ExpectedButton buttons[] = {
        {c.NewGame, "Новая партия"},         {c.Open, "Открыть"},     {c.Save, "Сохранить"},
        {c.TurnBoard, "Повернуть доску"},    {c.StepBack, "<"},       {c.StepForward, ">"},
        {c.ToStart, "<<<"},                  {c.ToEnd, ">>>"},        {c.ShowAnalysis, "Показать расчёт"},
        {c.Analyse, "Анализ"},               {c.ComputerMove, "Ход компьютера"}, {c.Stop, "Стоп"},
        {c.About, "О программе..."},         {c.Quit, "Выход"},
    };
    for (const ExpectedButton& b : buttons) {
        QToolButton* button = ButtonOf(b.command);
        ASSERT_NE(button, nullptr) << b.caption;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
        EXPECT_TRUE(button->isVisible()) << b.caption;
        // At the start of a game there is no ply to step to.
        const bool stepsThroughTheRecord =
            b.command == c.StepBack || b.command == c.StepForward || b.command == c.ToStart || b.command == c.ToEnd;
        EXPECT_EQ(button->isEnabled(), !stepsThroughTheRecord) << b.caption;
    }
    EXPECT_EQ(Window()->WhiteClockView()->Side(), QString::fromUtf8("Белые"));
    EXPECT_EQ(Window()->BlackClockView()->Side(), QString::fromUtf8("Чёрные"));
    EXPECT_TRUE(Window()->AnalysisDock()->isVisible()) << "the analysis beside the board";
}

TEST_F(Windows, FirstGameWithTheDialogsInitialValues) {
    StartProgram();
    EXPECT_EQ(TheMainWindow->windowTitle().toStdString(),
              QString::fromUtf8("Играют Юзер Юзерович :-))) и Korvel %1").arg(ProgramVersion).toStdString())
        << "White's name first";
    EXPECT_EQ(ComputerSide, 1);
    EXPECT_EQ(ControlMode, 1);
    EXPECT_EQ(TimeMinutes, 5);
    EXPECT_EQ(MaxDepth, 99);
    EXPECT_EQ(TheMainWindow->WhiteClockView()->Time(), "00:05:00");
    EXPECT_EQ(TheMainWindow->BlackClockView()->Time(), "00:05:00");
    EXPECT_EQ(TheMainWindow->WhiteAtBottom(), 1);
    EXPECT_EQ(ListLines(), QStringList{QString::fromUtf8("Начало партии")});
    EXPECT_EQ(TheMainWindow->MoveList()->CurrentPly(), 0);
    EXPECT_TRUE(TheMainWindow->ComputerTurnTimer().isActive());
    EXPECT_FALSE(TheMainWindow->ClockTimer().isActive());
    EXPECT_EQ(StartPosition, InitialPosition);
    EXPECT_EQ(Game[0].Position, InitialPosition);
    EXPECT_EQ(Game[0].BlackClock, 300000);
    for (int k : {5, 12, 17}) EXPECT_EQ(Shown(k), BlackMan) << k;
    for (int k : {23, 26}) EXPECT_EQ(Shown(k), Empty) << k;
    for (int k : {27, 35, 39}) EXPECT_EQ(Shown(k), WhiteMan) << k;
    EXPECT_TRUE(boxes_->texts.empty());
}

TEST_F(Windows, TheAnalysisKeepsTheNewestLineOnTop) {
    InstallLanguage("ru");
    CreateWindows();
    AnalysisPanel* panel = Panel();
    EXPECT_EQ(Window()->AnalysisDock()->windowTitle(), QString::fromUtf8("Расчёт"));
    EXPECT_EQ(panel->Table()->columnCount(), 6);
    EXPECT_EQ(panel->Lines(), 0);
    const char* headers[6] = {"Глубина", "Время", "Позиции", "Скорость", "Оценка", "Лучший вариант"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(panel->Heading(c), QString::fromUtf8(headers[c]));

    panel->AddReportRow(Row("1", " c3d4"));
    panel->AddReportRow(Row("2", " c3d4 f6g5"));
    panel->AddReportRow(Row("3", " e3f4"));
    ASSERT_EQ(panel->Lines(), 3);
    EXPECT_EQ(panel->Cell(0, 0), "3");
    EXPECT_EQ(panel->Cell(0, 5), "e3f4");
    EXPECT_EQ(panel->Cell(1, 5), "c3d4 f6g5");
    EXPECT_EQ(panel->Cell(2, 0), "1");
    EXPECT_EQ(panel->Cell(2, 4).toStdString(), "-0,35") << "men, in the numbers of the language";

    panel->Clear();
    EXPECT_EQ(panel->Lines(), 0);
}

TEST_F(Windows, NewGameDialogReadsItsFieldsIntoTheSettings) {
    CreateWindows();
    TForm4* d = Form4;
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Новая партия"));
    EXPECT_EQ(d->size(), QSize(241, 351));
    EXPECT_EQ(d->Edit1->text(), QString::fromUtf8("Юзер Юзерович :-)))"));
    EXPECT_TRUE(d->RadioButton1->isChecked());
    EXPECT_TRUE(d->RadioButton4->isChecked());
    EXPECT_TRUE(d->SpinEdit1->isEnabled());
    EXPECT_FALSE(d->SpinEdit2->isEnabled());
    EXPECT_EQ(d->SpinEdit1->value(), 5);
    EXPECT_EQ(d->SpinEdit2->value(), 10);
    EXPECT_FALSE(d->CheckBox1->isChecked());
    EXPECT_FALSE(d->ClassicEngineBox->isChecked()) << "the selective search by default";
    EXPECT_EQ(d->LevelBox->currentIndex(), 0) << "full strength by default";
    EXPECT_EQ(d->LevelBox->count(), 11);
    EXPECT_EQ(d->SpinEdit2->geometry(), QRect(88, 64, 129, 22));
    EXPECT_EQ(d->SpinEdit2->parentWidget(), d->GroupBox2);

    EXPECT_EQ(d->IncrementEdit->value(), 0) << "no increment by default";
    EXPECT_EQ(d->IncrementEdit->parentWidget(), d->GroupBox2);
    d->RadioButton5->click();
    EXPECT_FALSE(d->SpinEdit1->isEnabled());
    EXPECT_FALSE(d->IncrementEdit->isEnabled()) << "an increment is time control's";
    EXPECT_TRUE(d->SpinEdit2->isEnabled());
    d->RadioButton4->click();
    EXPECT_TRUE(d->SpinEdit1->isEnabled());
    EXPECT_TRUE(d->IncrementEdit->isEnabled());
    EXPECT_FALSE(d->SpinEdit2->isEnabled());

    struct Case {
        int computer;
        bool depth;
        int minutes, levels;
        GameSettings expected;
    };
    const Case cases[] = {
        {1, false, 512, 7, {1, 1, 512, 7, "", 0}},
        {0, true, 3, 4, {0, 2, 3, 4, "", 0}},
        // Two people play on the clock they chose ("Time: 5" once quietly
        // became depth control); under depth control the analysis goes as
        // deep as it can.
        {2, false, 9, 4, {2, 1, 9, 4, "", 0}},
        {2, true, 9, 4, {2, 2, 9, 99, "", 0}},
    };
    for (const Case& c : cases) {
        Choice choice;
        choice.computer = c.computer;
        choice.depthControl = c.depth;
        choice.minutes = c.minutes;
        choice.depth = c.levels;
        choice.name = "";
        FillNewGameDialog(d, choice);
        const GameSettings& s = d->ChosenSettings();
        EXPECT_FALSE(s.ClassicEngine);
        EXPECT_EQ(s.ComputerSide, c.expected.ComputerSide);
        EXPECT_EQ(s.ControlMode, c.expected.ControlMode);
        EXPECT_EQ(s.TimeMinutes, c.expected.TimeMinutes);
        EXPECT_EQ(s.MaxDepth, c.expected.MaxDepth);
    }
    // A number field's text counts, brought into range; no number counts
    // as the lowest value.
    d->SpinEdit1->findChild<QLineEdit*>()->setText("");
    EXPECT_EQ(SpinEditValue(d->SpinEdit1), 1);
    d->SpinEdit1->findChild<QLineEdit*>()->setText("77");
    EXPECT_EQ(SpinEditValue(d->SpinEdit1), 77) << "read without its unit";

    // The increment goes with the minutes, and comes back next time.
    WhenModal<TForm4>([](TForm4* dialog) {
        dialog->RadioButton4->click();
        dialog->SpinEdit1->setValue(3);
        dialog->IncrementEdit->setValue(2);
        dialog->BitBtn1->click();
    });
    d->exec();
    EXPECT_EQ(d->ChosenSettings().IncrementSeconds, 2);
    EXPECT_EQ(QSettings().value(QStringLiteral("newgame/increment")).toInt(), 2);
}

// The levels were bare numbers: each is named with its Elo on the measured
// ladder, in both languages.
TEST_F(Windows, TheLevelsAreNamedWithTheirElo) {
    CreateWindows();
    EXPECT_EQ(Form4->LevelBox->itemText(0).toStdString(), "Полная сила");
    EXPECT_EQ(Form4->LevelBox->itemText(1).toStdString(), "1 (Эло −1468)");
    EXPECT_EQ(Form4->LevelBox->itemText(10).toStdString(), "10 (Эло −345)");
    InstallLanguage("en");
    EXPECT_EQ(Form4->LevelBox->itemText(0).toStdString(), "Full strength");
    EXPECT_EQ(Form4->LevelBox->itemText(5).toStdString(), "5 (Elo −935)");
    EXPECT_EQ(Form4->IncrementLabel->text().toStdString(), "Increment:");
    InstallLanguage("ru");
}

// A level plays the selective search, so the classic engine is offered
// only at full strength; the level is remembered and named in the title.
TEST_F(Windows, TheLevelIsChosenRememberedAndShownInTheTitle) {
    StartProgram();
    Choice choice = QuickComputer(1);
    choice.level = 3;
    WhenModal<TForm4>([&](TForm4* d) {
        d->LevelBox->setCurrentIndex(3);
        EXPECT_FALSE(d->ClassicEngineBox->isEnabled());
        d->LevelBox->setCurrentIndex(0);
        EXPECT_TRUE(d->ClassicEngineBox->isEnabled());
        FillNewGameDialog(d, choice);
    });
    Click(Actions().NewGame);
    EXPECT_EQ(Form4->ChosenSettings().Level, 3);
    EXPECT_TRUE(Window()->windowTitle().endsWith(QString::fromUtf8(", уровень 3"))) << Window()->windowTitle().toStdString();
    EXPECT_EQ(QSettings().value(QStringLiteral("newgame/level")).toInt(), 3);

    choice.level = 0;
    WhenModal<TForm4>([&](TForm4* d) {
        EXPECT_EQ(d->LevelBox->currentIndex(), 3) << "the last choice comes back";
        FillNewGameDialog(d, choice);
    });
    Click(Actions().NewGame);
    EXPECT_FALSE(Window()->windowTitle().contains(QString::fromUtf8("уровень")));
}

TEST_F(Windows, DialogKeepsItsValuesAfterCancelAndCancelLeavesTheGame) {
    StartProgram();
    WhenModal<TForm4>([](TForm4* d) {
        d->SpinEdit1->setValue(42);
        d->CheckBox1->setChecked(true);
        d->ClassicEngineBox->setChecked(true);
        d->BitBtn2->click();
    });
    Click(Actions().NewGame);
    EXPECT_EQ(TimeMinutes, 5) << "cancel changes nothing";
    EXPECT_TRUE(TheMainWindow->GameShown());
    EXPECT_FALSE(TheMainWindow->ProgramEnding());
    EXPECT_EQ(Form4->SpinEdit1->value(), 42);
    EXPECT_TRUE(Form4->CheckBox1->isChecked());
    EXPECT_TRUE(Form4->ClassicEngineBox->isChecked());
}

// A line break pasted into the name once broke the lines of the game file.
TEST_F(Windows, TheNameFieldHoldsOneLine) {
    CreateWindows();
    Form4->Edit1->setText(QString::fromUtf8("Юзер\nЮзерович\r\n:-)"));
    EXPECT_EQ(Form4->Edit1->text(), QString::fromUtf8("Юзер Юзерович :-)"));
}

TEST_F(Windows, AboutBoxShowsTheProgramTitleEveryTime) {
    CreateWindows();
    for (int showing = 0; showing < 2; ++showing) {
        Form3->Label1->setText("");
        QString shown;
        WhenModal<TForm3>([&shown](TForm3* box) {
            shown = box->Label1->text();
            box->BitBtn1->click();
        });
        Actions().About->trigger();
        EXPECT_EQ(shown, QStringLiteral("Korvel %1").arg(ProgramVersion));
    }
    EXPECT_EQ(Form3->windowTitle(), QString::fromUtf8("О программе"));
    EXPECT_EQ(Form3->size(), QSize(393, 104));
    EXPECT_EQ(Form3->BitBtn1->text(), "OK");
    EXPECT_EQ(Form3->BitBtn1->geometry(), QRect(156, 72, 81, 25));
}

}  // namespace
}  // namespace korvel::testing

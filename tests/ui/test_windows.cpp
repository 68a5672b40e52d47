// The windows as built: captions, places, sizes, initial states; the Output
// grid's filling; the New game dialog's reading; the About box.
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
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
        {c.NewGame, "Новая партия"},
        {c.Open, "Открыть"},
        {c.Save, "Сохранить"},
        {c.TurnBoard, "Повернуть доску"},
        {c.StepBack, "<"},
        {c.StepForward, ">"},
        {c.ToStart, "<<<"},
        {c.ToEnd, ">>>"},
        {c.ShowAnalysis, "Показать расчёт"},
        {c.Analyse, "Анализ"},
        {c.ComputerMove, "Ход компьютера"},
        {c.Stop, "Стоп"},
        {c.About, "О программе..."},
        {c.Quit, "Выход"},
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
    EXPECT_EQ(ComputerSideByte(Flow().Settings().Computer), 1);
    EXPECT_EQ(ControlModeByte(Flow().Settings().Control), 1);
    EXPECT_EQ(Flow().Settings().TimeMinutes, 5);
    EXPECT_EQ(Flow().Settings().MaxDepth, 99);
    EXPECT_EQ(TheMainWindow->WhiteClockView()->Time(), "00:05:00");
    EXPECT_EQ(TheMainWindow->BlackClockView()->Time(), "00:05:00");
    EXPECT_EQ(TheMainWindow->WhiteAtBottom(), 1);
    EXPECT_EQ(ListLines(), QStringList{QString::fromUtf8("Начало партии")});
    EXPECT_EQ(TheMainWindow->MoveList()->CurrentPly(), 0);
    EXPECT_TRUE(TheMainWindow->ComputerTurnTimer().isActive());
    EXPECT_FALSE(TheMainWindow->ClockTimer().isActive());
    EXPECT_EQ(Flow().Record().StartPosition(), InitialPosition);
    EXPECT_EQ(Flow().Record()[0].Position, InitialPosition);
    EXPECT_EQ(Flow().Record()[0].BlackClock, 300000);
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
    NewGameDialog* d = NewGameBox();
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Новая партия"));
    EXPECT_EQ(d->NameEdit()->text(), QString::fromUtf8("Юзер Юзерович :-)))"));
    EXPECT_TRUE(d->ComputerBlack()->isChecked());
    EXPECT_TRUE(d->TimeControl()->isChecked());
    EXPECT_TRUE(d->TimeMinutes()->isEnabled());
    EXPECT_FALSE(d->Depth()->isEnabled());
    EXPECT_EQ(d->TimeMinutes()->value(), 5);
    EXPECT_EQ(d->Depth()->value(), 10);
    EXPECT_FALSE(d->RandomOpening()->isChecked());
    EXPECT_FALSE(d->ClassicEngine()->isChecked()) << "the selective search by default";
    EXPECT_EQ(d->Level()->currentIndex(), 0) << "full strength by default";
    EXPECT_EQ(d->Level()->count(), 11);
    EXPECT_EQ(d->Depth()->parentWidget(), d->ControlBox());

    EXPECT_EQ(d->Increment()->value(), 0) << "no increment by default";
    EXPECT_EQ(d->Increment()->parentWidget(), d->ControlBox());
    d->DepthControl()->click();
    EXPECT_FALSE(d->TimeMinutes()->isEnabled());
    EXPECT_FALSE(d->Increment()->isEnabled()) << "an increment is time control's";
    EXPECT_TRUE(d->Depth()->isEnabled());
    d->TimeControl()->click();
    EXPECT_TRUE(d->TimeMinutes()->isEnabled());
    EXPECT_TRUE(d->Increment()->isEnabled());
    EXPECT_FALSE(d->Depth()->isEnabled());

    struct Case {
        int computer;
        bool depth;
        int minutes, levels;
        GameSettings expected;
    };
    const Case cases[] = {
        {1, false, 512, 7, {ComputerSide::Black, ClockControl::Time, 512, 7, "", false}},
        {0, true, 3, 4, {ComputerSide::White, ClockControl::Depth, 3, 4, "", false}},
        // Two people play on the clock they chose ("Time: 5" once quietly
        // became depth control); under depth control the analysis goes as
        // deep as it can.
        {2, false, 9, 4, {ComputerSide::Neither, ClockControl::Time, 9, 4, "", false}},
        {2, true, 9, 4, {ComputerSide::Neither, ClockControl::Depth, 9, 99, "", false}},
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
        EXPECT_EQ(s.Computer, c.expected.Computer);
        EXPECT_EQ(s.Control, c.expected.Control);
        EXPECT_EQ(s.TimeMinutes, c.expected.TimeMinutes);
        EXPECT_EQ(s.MaxDepth, c.expected.MaxDepth);
    }
    // A number field's text counts, brought into range; no number counts
    // as the lowest value.
    d->TimeMinutes()->findChild<QLineEdit*>()->setText("");
    EXPECT_EQ(SpinEditValue(d->TimeMinutes()), 1);
    d->TimeMinutes()->findChild<QLineEdit*>()->setText("77");
    EXPECT_EQ(SpinEditValue(d->TimeMinutes()), 77) << "read without its unit";

    // The increment goes with the minutes, and comes back next time.
    WhenModal<NewGameDialog>([](NewGameDialog* dialog) {
        dialog->TimeControl()->click();
        dialog->TimeMinutes()->setValue(3);
        dialog->Increment()->setValue(2);
        dialog->OkButton()->click();
    });
    d->exec();
    EXPECT_EQ(d->ChosenSettings().IncrementSeconds, 2);
    EXPECT_EQ(QSettings().value(QStringLiteral("newgame/increment")).toInt(), 2);
}

// The dialogs once kept the pixel boxes of another platform's font, cutting
// their captions under a larger font or another language: laid out, each
// takes the room its font asks for and may be made larger still.
TEST_F(Windows, TheDialogsGrowWithTheirFont) {
    CreateWindows();
    QDialog* const dialogs[] = {NewGameBox(), AboutBox()};
    for (QDialog* dialog : dialogs) {
        SCOPED_TRACE(dialog->metaObject()->className());
        EXPECT_EQ(dialog->font(), QApplication::font()) << "the desktop's font";
        EXPECT_NE(dialog->minimumSize(), dialog->maximumSize()) << "no fixed size";
        const QSize normal = dialog->sizeHint();
        QFont larger = dialog->font();
        if (larger.pointSizeF() > 0)
            larger.setPointSizeF(larger.pointSizeF() * 2);
        else
            larger.setPixelSize(larger.pixelSize() * 2);
        dialog->setFont(larger);
        QApplication::processEvents();
        const QSize grown = dialog->sizeHint();
        EXPECT_GT(grown.width(), normal.width());
        EXPECT_GT(grown.height(), normal.height());
        dialog->adjustSize();
        EXPECT_GE(dialog->width(), grown.width()) << "the dialog takes the room it asks for";
    }
}

// The levels were bare numbers: each is named with its Elo on the measured
// ladder, in both languages.
TEST_F(Windows, TheLevelsAreNamedWithTheirElo) {
    CreateWindows();
    EXPECT_EQ(NewGameBox()->Level()->itemText(0).toStdString(), "Полная сила");
    EXPECT_EQ(NewGameBox()->Level()->itemText(1).toStdString(), "1 (Эло −1468)");
    EXPECT_EQ(NewGameBox()->Level()->itemText(10).toStdString(), "10 (Эло −345)");
    InstallLanguage("en");
    EXPECT_EQ(NewGameBox()->Level()->itemText(0).toStdString(), "Full strength");
    EXPECT_EQ(NewGameBox()->Level()->itemText(5).toStdString(), "5 (Elo −935)");
    EXPECT_EQ(NewGameBox()->IncrementLabel()->text().toStdString(), "Increment:");
    InstallLanguage("ru");
}

// A level plays the selective search, so the classic engine is offered
// only at full strength; the level is remembered and named in the title.
TEST_F(Windows, TheLevelIsChosenRememberedAndShownInTheTitle) {
    StartProgram();
    Choice choice = QuickComputer(1);
    choice.level = 3;
    WhenModal<NewGameDialog>([&](NewGameDialog* d) {
        d->Level()->setCurrentIndex(3);
        EXPECT_FALSE(d->ClassicEngine()->isEnabled());
        d->Level()->setCurrentIndex(0);
        EXPECT_TRUE(d->ClassicEngine()->isEnabled());
        FillNewGameDialog(d, choice);
    });
    Click(Actions().NewGame);
    EXPECT_EQ(NewGameBox()->ChosenSettings().Level, 3);
    EXPECT_TRUE(Window()->windowTitle().endsWith(QString::fromUtf8(", уровень 3")))
        << Window()->windowTitle().toStdString();
    EXPECT_EQ(QSettings().value(QStringLiteral("newgame/level")).toInt(), 3);

    choice.level = 0;
    WhenModal<NewGameDialog>([&](NewGameDialog* d) {
        EXPECT_EQ(d->Level()->currentIndex(), 3) << "the last choice comes back";
        FillNewGameDialog(d, choice);
    });
    Click(Actions().NewGame);
    EXPECT_FALSE(Window()->windowTitle().contains(QString::fromUtf8("уровень")));
}

TEST_F(Windows, DialogKeepsItsValuesAfterCancelAndCancelLeavesTheGame) {
    StartProgram();
    WhenModal<NewGameDialog>([](NewGameDialog* d) {
        d->TimeMinutes()->setValue(42);
        d->RandomOpening()->setChecked(true);
        d->ClassicEngine()->setChecked(true);
        d->CancelButton()->click();
    });
    Click(Actions().NewGame);
    EXPECT_EQ(Flow().Settings().TimeMinutes, 5) << "cancel changes nothing";
    EXPECT_TRUE(TheMainWindow->GameShown());
    EXPECT_FALSE(TheMainWindow->ProgramEnding());
    EXPECT_EQ(NewGameBox()->TimeMinutes()->value(), 42);
    EXPECT_TRUE(NewGameBox()->RandomOpening()->isChecked());
    EXPECT_TRUE(NewGameBox()->ClassicEngine()->isChecked());
}

// A line break pasted into the name once broke the lines of the game file.
TEST_F(Windows, TheNameFieldHoldsOneLine) {
    CreateWindows();
    NewGameBox()->NameEdit()->setText(QString::fromUtf8("Юзер\nЮзерович\r\n:-)"));
    EXPECT_EQ(NewGameBox()->NameEdit()->text(), QString::fromUtf8("Юзер Юзерович :-)"));
}

TEST_F(Windows, AboutBoxShowsTheProgramTitleEveryTime) {
    CreateWindows();
    for (int showing = 0; showing < 2; ++showing) {
        AboutBox()->TitleLabel()->setText("");
        QString shown;
        WhenModal<AboutDialog>([&shown](AboutDialog* box) {
            shown = box->TitleLabel()->text();
            box->OkButton()->click();
        });
        Actions().About->trigger();
        EXPECT_EQ(shown, QStringLiteral("Korvel %1").arg(ProgramVersion));
    }
    EXPECT_EQ(AboutBox()->windowTitle(), QString::fromUtf8("О программе"));
    EXPECT_EQ(AboutBox()->SubtitleLabel()->text(), QString::fromUtf8("Русские шашки: игра и анализ"));
    EXPECT_EQ(AboutBox()->OkButton()->text(), "OK");
}

}  // namespace
}  // namespace korvel::testing

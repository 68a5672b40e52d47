// The windows as built: captions, places, sizes, initial states; the Output
// grid's filling; the New game dialog's reading; the About box.
#include <QGroupBox>
#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QTableWidget>

#include "ui_fixture.h"

namespace korvel::testing {
namespace {

QString Cell(int row, int column) {
    const QTableWidgetItem* item = Form2->StringGrid1->item(row, column);
    return item != nullptr ? item->text() : QString();
}

ReportRow Row(const char* depth, const char* line) { return {depth, "0.5", "100", "0", "-35", line}; }

using Windows = ProgramTest;

TEST_F(Windows, MainWindowControlsStandWhereTheyBelong) {
    StartProgram();
    EXPECT_EQ(Form1->Client->size(), QSize(689, 401));
    EXPECT_EQ(Form1->Pole->geometry(), QRect(8, 8, 384, 384));
    EXPECT_EQ(Form1->Memo1->geometry(), QRect(400, 8, 137, 41));
    EXPECT_EQ(Form1->Memo2->geometry(), QRect(544, 8, 137, 41));
    EXPECT_EQ(Form1->ListBox1->geometry(), QRect(400, 56, 145, 337));
    struct ExpectedButton {
        int number;
        const char* caption;
        QRect place;
    };
    const ExpectedButton buttons[] = {
        {1, "Новая партия", {552, 56, 129, 25}},     {2, "Открыть", {552, 88, 129, 25}},
        {3, "Сохранить", {552, 112, 129, 25}},       {4, "Повернуть доску", {552, 144, 129, 25}},
        {5, "<", {552, 176, 65, 25}},                {6, ">", {616, 176, 65, 25}},
        {7, "<<<", {552, 200, 65, 25}},              {8, ">>>", {616, 200, 65, 25}},
        {9, "Показать расчёт", {552, 232, 129, 25}}, {10, "Анализ", {552, 256, 129, 25}},
        {11, "Ход компа", {552, 280, 129, 25}},      {12, "Стоп", {552, 304, 129, 25}},
        {13, "О программе...", {552, 336, 129, 25}}, {14, "Выход", {552, 368, 129, 25}},
    };
    for (const ExpectedButton& b : buttons) {
        QPushButton* button = Form1->findChild<QPushButton*>(QStringLiteral("BitBtn%1").arg(b.number));
        ASSERT_NE(button, nullptr) << b.number;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(button->geometry(), b.place) << b.caption;
        // At the start of a game there is no ply to step to.
        const bool stepsThroughTheRecord = b.number >= 5 && b.number <= 8;
        EXPECT_EQ(button->isEnabled(), !stepsThroughTheRecord) << b.caption;
    }
    // The square images: Image<k> at the square of cell k, tagged k.
    const int lefts[2] = {56, 8};
    int row = 0;
    for (int first : {5, 9, 14, 18, 23, 27, 32, 36}) {
        for (int i = 0; i < 4; ++i) {
            TImage* image = Image(first + i);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->geometry(), QRect(lefts[row % 2] + 96 * i, 8 + 48 * row, 48, 48));
            EXPECT_EQ(image->Tag, first + i);
            EXPECT_TRUE(image->isVisible());
        }
        ++row;
    }
    for (int border : {13, 22, 31}) EXPECT_EQ(Image(border), nullptr);
    for (const char* hidden : {"ImgFrom", "Fig0", "Fig1", "Fig2", "Fig5", "Fig6", "LastFrom",
                               "LastTo", "Cap1", "Cap12"})
        EXPECT_FALSE(Named(hidden)->isVisible()) << hidden;
    // Markers are drawn beneath the squares: the squares come later among
    // the window's children.
    const QObjectList& children = Form1->Client->children();
    EXPECT_LT(children.indexOf(Named("Cap12")), children.indexOf(Image(5)));
    EXPECT_LT(children.indexOf(Form1->Pole), children.indexOf(Named("ImgFrom")));
}

TEST_F(Windows, FirstGameWithTheDialogsInitialValues) {
    StartProgram();
    EXPECT_EQ(Form1->windowTitle(), QString::fromUtf8("Korvel %1 играет Юзер Юзерович :-)))").arg(ProgramVersion));
    EXPECT_EQ(ComputerSide, 1);
    EXPECT_EQ(ControlMode, 1);
    EXPECT_EQ(TimeMinutes, 5);
    EXPECT_EQ(MaxDepth, 99);
    EXPECT_EQ(Form1->Memo1->toPlainText(), "00:05:00");
    EXPECT_EQ(Form1->Memo2->toPlainText(), "00:05:00");
    EXPECT_EQ(Form1->WhiteAtBottom, 1);
    EXPECT_EQ(ListLines(), QStringList{QString::fromUtf8("Партия:")});
    EXPECT_EQ(Form1->ListBox1->currentRow(), 0);
    EXPECT_TRUE(Form1->Timer1->isActive());
    EXPECT_FALSE(Form1->Timer2->isActive());
    EXPECT_EQ(StartPosition, InitialPosition);
    EXPECT_EQ(Game[0].Position, InitialPosition);
    EXPECT_EQ(Game[0].BlackClock, 300000);
    for (int k : {5, 12, 17}) EXPECT_TRUE(Shows(Image(k), "Fig2")) << k;
    for (int k : {23, 26}) EXPECT_TRUE(Shows(Image(k), "Fig0")) << k;
    for (int k : {27, 35, 39}) EXPECT_TRUE(Shows(Image(k), "Fig1")) << k;
    EXPECT_TRUE(boxes_->texts.empty());
}

TEST_F(Windows, OutputGridKeepsNewestLineOnTopAndOneEmptyRowBelow) {
    CreateWindows();
    QTableWidget* grid = Form2->StringGrid1;
    EXPECT_EQ(Form2->windowTitle(), QString::fromUtf8("Расчёт"));
    EXPECT_EQ(Form2->size(), QSize(739, 113));
    EXPECT_EQ(grid->columnCount(), 6);
    EXPECT_EQ(grid->rowCount(), 2);
    const char* headers[6] = {"Глубина", "Время", "Позиции", "Скорость", "Оценка", "Лучшый вариант"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(Cell(0, c), QString::fromUtf8(headers[c]));
    const int widths[6] = {64, 64, 64, 64, 64, 386};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(grid->columnWidth(c), widths[c]);

    Form2->ResetGrid();
    Form2->AddReportRow(Row("1", " c3d4"));
    Form2->AddReportRow(Row("2", " c3d4 f6g5"));
    Form2->AddReportRow(Row("3", " e3f4"));
    ASSERT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(Cell(1, 0), "3");
    EXPECT_EQ(Cell(1, 5), " e3f4");
    EXPECT_EQ(Cell(2, 5), " c3d4 f6g5");
    EXPECT_EQ(Cell(3, 0), "1");
    EXPECT_EQ(Cell(3, 4), "-35");
    for (int c = 0; c < 6; ++c) EXPECT_EQ(Cell(4, c), "") << c;
    EXPECT_EQ(Cell(0, 0), QString::fromUtf8("Глубина"));

    Form2->ResetGrid();
    EXPECT_EQ(grid->rowCount(), 2);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(Cell(1, c), "") << c;
}

TEST_F(Windows, NewGameDialogReadsItsFieldsIntoTheSettings) {
    CreateWindows();
    TForm4* d = Form4;
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Новая партия"));
    EXPECT_EQ(d->size(), QSize(201, 327));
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
    EXPECT_EQ(d->SpinEdit2->geometry(), QRect(88, 40, 89, 22));
    EXPECT_EQ(d->SpinEdit2->parentWidget(), d->GroupBox2);

    d->RadioButton5->click();
    EXPECT_FALSE(d->SpinEdit1->isEnabled());
    EXPECT_TRUE(d->SpinEdit2->isEnabled());
    d->RadioButton4->click();
    EXPECT_TRUE(d->SpinEdit1->isEnabled());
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
        // Nobody plays: depth control to the full depth, whatever is shown.
        {2, false, 9, 4, {2, 2, 9, 99, "", 0}},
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
    EXPECT_EQ(SpinEditValue(d->SpinEdit1), 77);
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
    Click(Button(1));
    EXPECT_EQ(Form4->ChosenSettings().Level, 3);
    EXPECT_TRUE(Form1->windowTitle().endsWith(QString::fromUtf8(", уровень 3"))) << Form1->windowTitle().toStdString();
    EXPECT_EQ(QSettings().value(QStringLiteral("newgame/level")).toInt(), 3);

    choice.level = 0;
    WhenModal<TForm4>([&](TForm4* d) {
        EXPECT_EQ(d->LevelBox->currentIndex(), 3) << "the last choice comes back";
        FillNewGameDialog(d, choice);
    });
    Click(Button(1));
    EXPECT_FALSE(Form1->windowTitle().contains(QString::fromUtf8("уровень")));
}

TEST_F(Windows, DialogKeepsItsValuesAfterCancelAndCancelLeavesTheGame) {
    StartProgram();
    WhenModal<TForm4>([](TForm4* d) {
        d->SpinEdit1->setValue(42);
        d->CheckBox1->setChecked(true);
        d->ClassicEngineBox->setChecked(true);
        d->BitBtn2->click();
    });
    Click(Button(1));
    EXPECT_EQ(TimeMinutes, 5) << "cancel changes nothing";
    EXPECT_TRUE(Form1->GameShown());
    EXPECT_FALSE(Form1->ProgramEnding());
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
        Form1->BitBtn13Click();
        EXPECT_EQ(shown, QStringLiteral("Korvel %1").arg(ProgramVersion));
    }
    EXPECT_EQ(Form3->windowTitle(), QString::fromUtf8("О программе..."));
    EXPECT_EQ(Form3->size(), QSize(393, 104));
    EXPECT_EQ(Form3->BitBtn1->text(), QString::fromUtf8("Ок"));
    EXPECT_EQ(Form3->BitBtn1->geometry(), QRect(156, 72, 81, 25));
}

}  // namespace
}  // namespace korvel::testing

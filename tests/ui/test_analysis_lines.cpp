// The analysis's best lines side by side: the Lines box on the panel, the
// table of the best lines, the count remembered, and a new count taking
// effect at once in a running analysis.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <set>

#include "ui/bestlines.h"
#include "ui/language.h"
#include "ui/verdicttext.h"
#include "ui_fixture.h"

namespace korvel::testing {
namespace {

BestLinesTable* Best() { return TheMainWindow->Analysis()->BestLines(); }
QComboBox* CountBox() { return TheMainWindow->Analysis()->LineCountBox(); }
void Choose(int lines) { CountBox()->setCurrentIndex(lines - 1); }

// The table holds a whole iteration: count rows, all of one depth of at
// least minDepth.
bool ShowsIteration(int count, int minDepth = 3) {
    if (Best()->rowCount() != count) return false;
    const QString depth = Best()->Cell(0, 1);
    for (int r = 1; r < count; ++r)
        if (Best()->Cell(r, 1) != depth) return false;
    return depth.toInt() >= minDepth;
}

// Rows as the search gives them while an iteration's lines arrive one by
// one: a move seen before keeps its one row, a deeper line goes above the
// shallower ones, and the rows never number more than the count.
TEST(BestLinesTableRows, OneRowAMoveDeeperLinesFirstNoMoreThanTheCount) {
    BestLinesTable table;
    table.SetLineCount(3);
    const auto report = [&](const char* depth, int index, const char* score, const char* line) {
        table.ShowLine({depth, "0.1", "100", "1", score, line}, index, QString());
    };
    const auto rows = [&] {
        QStringList shown;
        for (int r = 0; r < table.rowCount(); ++r)
            shown << table.Cell(r, 0) + " " + table.Cell(r, 1) + " " + table.Cell(r, 3);
        return shown;
    };
    report("5", 0, "20", " c3-d4 f6-g5");
    report("5", 1, "10", " c3-b4 b6-a5");
    report("5", 2, "5", " g3-h4 f6-g5");
    EXPECT_EQ(rows(), QStringList({"1 5 c3-d4 f6-g5", "2 5 c3-b4 b6-a5", "3 5 g3-h4 f6-g5"}));
    // The next iteration finds the third move best: it leaves its old row.
    report("6", 0, "30", " g3-h4 b6-a5");
    EXPECT_EQ(rows(), QStringList({"1 6 g3-h4 b6-a5", "2 5 c3-d4 f6-g5", "3 5 c3-b4 b6-a5"}));
    // A move new to the table pushes the shallowest line out.
    report("6", 1, "25", " e3-f4 f6-e5");
    EXPECT_EQ(rows(), QStringList({"1 6 g3-h4 b6-a5", "2 6 e3-f4 f6-e5", "3 5 c3-d4 f6-g5"}));
    EXPECT_EQ(table.Cell(0, 2), ScoreText(30));
    table.SetLineCount(1);
    EXPECT_EQ(rows(), QStringList({"1 6 g3-h4 b6-a5"}));
    table.Clear();
    EXPECT_EQ(table.rowCount(), 0);
}

class AnalysisLinesWindow : public ProgramTest {
protected:
    // Two plies between two people, analysed until "Стоп".
    void AnalyseAfterTwoPlies() {
        StartProgram(NobodyPlays());
        for (const char* ply : {"c3d4", "f6g5"}) ClickMove(ply);
        Click(Actions().Analyse);
        ASSERT_TRUE(Flow().Thinking());
    }
};

// The count chosen is kept for the next run, which analyses with it: the
// rows then number it, each with another first move, best first, and the
// log above them follows the best line alone.
TEST_F(AnalysisLinesWindow, ThreeLinesShowBestFirstAndTheCountSurvivesARestart) {
    StartProgram(NobodyPlays());
    EXPECT_EQ(Panel()->LineCount(), 1) << "one line until chosen";
    EXPECT_EQ(CountBox()->count(), 5);
    Choose(3);
    EXPECT_EQ(QSettings().value("analysis/lines").toInt(), 3);
    DestroyWindows();
    CreateWindows();

    AnalyseAfterTwoPlies();
    EXPECT_EQ(Panel()->LineCount(), 3);
    EXPECT_TRUE(Best()->isVisible());
    ASSERT_TRUE(WaitFor([] { return ShowsIteration(3); }));
    std::set<QString> firstMoves;
    double previous = 1e9;
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(Best()->Cell(r, 0), QString::number(r + 1));
        firstMoves.insert(Best()->Cell(r, 3).section(' ', 0, 0));
        bool isNumber = false;
        const double score = QLocale().toDouble(Best()->Cell(r, 2), &isNumber);
        ASSERT_TRUE(isNumber) << Best()->Cell(r, 2).toStdString();
        EXPECT_LE(score, previous) << "row " << r;
        previous = score;
    }
    EXPECT_EQ(firstMoves.size(), 3U);
    EXPECT_EQ(Panel()->Cell(0, 0), Best()->Cell(0, 1)) << "the log's newest row is the best line's";
    EXPECT_EQ(Panel()->Cell(0, 5), Best()->Cell(0, 3));

    InstallLanguage("en");
    EXPECT_EQ(Best()->horizontalHeaderItem(3)->text(), "Line");
    bool labelled = false;
    for (const QLabel* label : Panel()->findChildren<QLabel*>())
        labelled |= label->buddy() == CountBox() && label->text() == "Lines:";
    EXPECT_TRUE(labelled);
    InstallLanguage("ru");
    Click(Actions().Stop);
    ASSERT_TRUE(WaitForSearchEnd());
    EXPECT_TRUE(Best()->isVisible()) << "the last lines stay to be read";
    EXPECT_LE(Best()->rowCount(), 3);
}

// A new count restarts the analysis where it stands: the old lines go, the
// caption stays, and the table shows as many as now asked for, or goes.
TEST_F(AnalysisLinesWindow, ANewCountDuringAnAnalysisRestartsIt) {
    QSettings().setValue("analysis/lines", 3);
    AnalyseAfterTwoPlies();
    const QString caption = Panel()->Caption();
    ASSERT_TRUE(WaitFor([] { return ShowsIteration(3); }));

    Choose(2);
    EXPECT_TRUE(Flow().Thinking());
    EXPECT_EQ(Panel()->Caption(), caption);
    EXPECT_EQ(Panel()->Lines(), 0) << "the lines of three are gone";
    ASSERT_TRUE(WaitFor([] { return ShowsIteration(2); }));

    // The box chosen in keeps the focus, not the keys that step through the
    // game; stepping keeps the count.
    QApplication::setActiveWindow(TheMainWindow);
    CountBox()->setFocus();
    QTest::keyClick(CountBox(), Qt::Key_Left);
    EXPECT_EQ(Flow().Record().Ply(), 1);
    ASSERT_TRUE(Flow().Thinking());
    EXPECT_EQ(Panel()->LineCount(), 2);
    ASSERT_TRUE(WaitFor([] { return ShowsIteration(2); }));

    Choose(1);
    EXPECT_TRUE(Flow().Thinking());
    EXPECT_FALSE(Best()->isVisible());
    ASSERT_TRUE(WaitFor([] { return Panel()->Lines() >= 3; }));
    EXPECT_EQ(Best()->rowCount(), 0);
    Click(Actions().Stop);
    ASSERT_TRUE(WaitForSearchEnd());
}

// One line is the panel as it always was; and the computer's own search
// shows its one line in the log alone, whatever the count.
TEST_F(AnalysisLinesWindow, OneLineOrTheComputersSearchShowsNoTable) {
    AnalyseAfterTwoPlies();
    ASSERT_TRUE(WaitFor([] { return Panel()->Lines() >= 3; }));
    EXPECT_FALSE(Best()->isVisible());
    Click(Actions().Stop);
    ASSERT_TRUE(WaitForSearchEnd());

    Choose(4);
    StartNewGame(QuickComputer(0, 4));
    ASSERT_TRUE(WaitFor([] { return Flow().Record().Length() == 1; }));
    EXPECT_GE(Panel()->Lines(), 1);
    EXPECT_FALSE(Best()->isVisible());
    EXPECT_EQ(Best()->rowCount(), 0);
}

}  // namespace
}  // namespace korvel::testing

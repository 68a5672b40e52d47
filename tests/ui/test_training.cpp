// The Training window: puzzles solved by clicks on a board of their own,
// a wrong move refused, and the record against the levels kept between
// runs.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <fstream>

#include "engine/position.h"
#include "game/endings.h"
#include "game/puzzle_fixture.h"
#include "ui/endingpage.h"
#include "ui/puzzlepage.h"
#include "ui/statisticspage.h"
#include "ui/trainingwindow.h"
#include "ui_fixture.h"

namespace korvel::testing {
namespace {

class Training : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        std::ofstream(DataPath("puzzles.pdn").toStdString(), std::ios::binary) << ThreePuzzles;
    }
    static PuzzlePage* Page() { return Window()->Training()->Puzzles(); }
    // The player clicks a square of the puzzle's board.
    static void ClickPuzzleSquare(const char* name) {
        emit Page()->Board()->SquareClicked(static_cast<std::uint8_t>(CellNamed(name)));
    }
    static void ClickPuzzleMove(const char* from, const char* to) {
        ClickPuzzleSquare(from);
        ClickPuzzleSquare(to);
    }
    bool WaitForReply() {
        return WaitFor([] { return !Page()->Replying(); }, 5000);
    }
    static std::string PuzzleBoard() {
        korvel::Position shown = Page()->Solving()->After(Page()->ShownPly());
        for (std::uint8_t cell : PlayableCells) shown.Board[cell] = Page()->Board()->Picture().Pieces[cell];
        return PositionToString(shown);
    }
};

TEST_F(Training, PuzzleSolvedByClicksAfterAWrongMoveRefused) {
    StartProgram(QuickComputer(1));
    const std::string gameBefore = PositionToString(Flow().Shown());
    Actions().Puzzles->trigger();
    ASSERT_TRUE(Window()->Training()->isVisible());
    // A newcomer's 1500 lies as near puzzle 6 (1300) as puzzle 21 (1700):
    // the first of the two, with Black to move and the board turned.
    ASSERT_NE(Page()->Solving(), nullptr);
    EXPECT_EQ(Page()->Solving()->Of().Id, 6);
    EXPECT_EQ(Page()->TaskLabel()->text(), QString::fromUtf8("Чёрные начинают и выигрывают"));
    EXPECT_FALSE(Page()->Board()->Picture().WhiteAtBottom);
    const std::string start = PuzzleBoard();

    ClickPuzzleMove("g5", "f4");
    EXPECT_EQ(Page()->WordLabel()->text(), QString::fromUtf8("Не так. Попробуйте ещё раз"));
    ASSERT_TRUE(WaitForReply());
    EXPECT_EQ(PuzzleBoard(), start) << "the wrong move is taken back";
    EXPECT_LT(Page()->Progress().Player.Rating, 1500);

    ClickPuzzleMove("e5", "f4");
    EXPECT_EQ(Page()->WordLabel()->text(), QString::fromUtf8("Верно!"));
    ClickPuzzleMove("f4", "g3");  // the defender's turn: nothing is taken from the player
    ASSERT_TRUE(WaitForReply());
    EXPECT_EQ(Page()->ShownPly(), 2) << "the defender answered d4-e5";
    EXPECT_EQ(Page()->Board()->Picture().Pieces[static_cast<std::size_t>(CellNamed("e5"))], WhiteMan);
    ClickPuzzleMove("f4", "d6");
    ASSERT_TRUE(Page()->Solving()->Solved());
    EXPECT_TRUE(Page()->WordLabel()->text().startsWith(QString::fromUtf8("Решено")));
    EXPECT_TRUE(Page()->Progress().Solved.empty()) << "solved at the second try: no solve counted";

    // The line stepped through.
    EXPECT_FALSE(Page()->ForwardButton()->isEnabled());
    Click(Page()->BackButton());
    Click(Page()->BackButton());
    EXPECT_EQ(Page()->ShownPly(), 1);
    EXPECT_TRUE(Page()->ForwardButton()->isEnabled());

    EXPECT_EQ(PositionToString(Flow().Shown()), gameBefore) << "the game in play stays as it was";
}

TEST_F(Training, HintMarksThePieceAndThemesChooseThePuzzles) {
    StartProgram(QuickComputer(1));
    Actions().Puzzles->trigger();
    Click(Page()->HintButton());
    EXPECT_EQ(Page()->Board()->Picture().HintFrom, CellNamed("e5"));

    QComboBox* themes = Page()->ThemeBox();
    themes->setCurrentIndex(themes->findData(QStringLiteral("breakthrough")));
    emit themes->activated(themes->currentIndex());
    ASSERT_NE(Page()->Solving(), nullptr);
    EXPECT_EQ(Page()->Solving()->Of().Id, 21);
    EXPECT_EQ(Page()->TaskLabel()->text(), QString::fromUtf8("Белые начинают и выигрывают"));
    themes->setCurrentIndex(themes->findData(QStringLiteral("lock")));
    emit themes->activated(themes->currentIndex());
    EXPECT_EQ(Page()->Solving(), nullptr) << "the fixture has no lock";
    EXPECT_FALSE(Page()->HintButton()->isEnabled());
}

TEST_F(Training, PuzzleRatingAndLevelRecordSurviveARestart) {
    StartProgram(QuickComputer(1));
    Actions().Puzzles->trigger();
    // Puzzle 6 solved at once.
    ClickPuzzleMove("e5", "f4");
    ASSERT_TRUE(WaitForReply());
    ClickPuzzleMove("f4", "d6");
    ASSERT_TRUE(Page()->Solving()->Solved());
    const double rating = Page()->Progress().Player.Rating;
    EXPECT_GT(rating, 1500);

    // A game against level 3, given up.
    Choice level3 = QuickComputer(1);
    level3.level = 3;
    StartNewGame(level3);
    ASSERT_EQ(Flow().Level(), 3);
    ClickMove("c3d4");
    ASSERT_TRUE(WaitFor([] { return Flow().Record().Ply() == 2; }, 10000));
    Actions().Resign->trigger();  // the question's default answer is yes
    ASSERT_TRUE(Flow().Finished());
    // Taken back and given up again, it is still one game.
    Flow().TakeBack();
    ClickMove("a3b4");  // another move: the record is cut, and its end with it
    ASSERT_TRUE(WaitFor([] { return Flow().Record().Ply() == 2 && !Flow().Finished(); }, 10000));
    Actions().Resign->trigger();
    ASSERT_TRUE(Flow().Finished());
    DestroyWindows();

    StartProgram(QuickComputer(1));
    Actions().Statistics->trigger();
    StatisticsPage* statistics = Window()->Training()->Statistics();
    QTableWidget* table = statistics->Table();
    EXPECT_EQ(table->item(2, 0)->text(), "3");
    EXPECT_EQ(table->item(2, 4)->text(), "1") << "one loss at level 3";
    EXPECT_EQ(table->item(2, 2)->text(), "0");
    EXPECT_TRUE(statistics->EstimateLabel()->text().contains(QString::fromUtf8("Сыграно партий: 1.")))
        << statistics->EstimateLabel()->text().toStdString();
    EXPECT_DOUBLE_EQ(Page()->Progress().Player.Rating, rating);
    EXPECT_EQ(Page()->Progress().Solved, std::set<int>{6});
    EXPECT_NE(Page()->Solving()->Of().Id, 6) << "a solved puzzle is not given again";

    Click(statistics->ResetButton());  // the question's default answer is no
    EXPECT_EQ(table->item(2, 4)->text(), "1");
    statistics->Reset();
    EXPECT_EQ(table->item(2, 4)->text(), "0");
    DestroyWindows();
    StartProgram(QuickComputer(1));
    Actions().Statistics->trigger();
    EXPECT_EQ(Window()->Training()->Statistics()->Table()->item(2, 4)->text(), "0");
}

}  // namespace
}  // namespace korvel::testing

namespace korvel::testing {
namespace {

class TrainingEndings : public ProgramTest {
protected:
    static EndingPage* Page() { return Window()->Training()->Endings(); }
    static void ClickEndingMove(const char* from, const char* to) {
        emit Page()->Board()->SquareClicked(static_cast<std::uint8_t>(CellNamed(from)));
        emit Page()->Board()->SquareClicked(static_cast<std::uint8_t>(CellNamed(to)));
    }
};

TEST_F(TrainingEndings, EachMoveIsJudgedByTheTablesAndAnswered) {
    StartProgram(QuickComputer(1));
    Flow().LoadTables({KORVEL_TABLES_DIR});
    Actions().Endings->trigger();
    ASSERT_TRUE(Window()->Training()->isVisible());
    ASSERT_NE(Page()->Practice(), nullptr);
    ASSERT_TRUE(Page()->Practice()->Ready());
    EXPECT_EQ(std::string(Page()->Practice()->Of().Key), "two-kings-catch-one");
    EXPECT_EQ(Page()->List()->count(), static_cast<int>(std::size(Endings)));

    // The king on f4 flies off: the lone king takes the other.
    ClickEndingMove("f4", "h6");
    EXPECT_EQ(Page()->WordLabel()->text(), QString::fromUtf8("Этот ход упускает выигрыш"));
    ASSERT_TRUE(WaitFor([] { return !Page()->Replying(); }, 5000));
    EXPECT_EQ(Page()->Practice()->Shown().WhiteCount, 1) << "the tables' defence took the king";

    Click(Page()->AgainButton());
    Click(Page()->HintButton());
    const std::uint8_t hinted = Page()->Board()->Picture().HintFrom;
    ASSERT_NE(hinted, 0);
    const Move best = *Page()->Practice()->BestMove();
    emit Page()->Board()->SquareClicked(best.From);
    emit Page()->Board()->SquareClicked(best.To);
    EXPECT_TRUE(Page()->WordLabel()->text().startsWith(QString::fromUtf8("Выигрыш сохранён")))
        << Page()->WordLabel()->text().toStdString();
    ASSERT_TRUE(WaitFor([] { return !Page()->Replying(); }, 5000));
    EXPECT_EQ(Page()->Practice()->Shown().SideToMove, 0) << "the program answered";
}

TEST_F(TrainingEndings, WithoutTablesTheEndingSaysSo) {
    StartProgram(QuickComputer(1));
    Flow().LoadTables({});
    Actions().Endings->trigger();
    ASSERT_NE(Page()->Practice(), nullptr);
    EXPECT_FALSE(Page()->Practice()->Ready());
    EXPECT_EQ(Page()->WordLabel()->text(), QString::fromUtf8("Нет таблиц окончаний для этого окончания"));
    EXPECT_FALSE(Page()->HintButton()->isEnabled());
}

}  // namespace
}  // namespace korvel::testing

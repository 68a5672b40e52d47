// Analyse game at the window: the marks in the move list, the better move on
// the board and in the dock, the graph's click, and an annotated game opened
// again without analysing.
#include <QClipboard>
#include <QFile>
#include <QProgressBar>
#include <QRegularExpression>

#include "ui/movemarks.h"
#include "ui/reviewgraph.h"
#include "ui/reviewpanel.h"
#include "ui/reviewstrength.h"
#include "ui_fixture.h"

namespace korvel::testing {
namespace {

// 4. d2-e3 (ply 7) leaves the man on f4 to be taken for nothing; 4. f4-e5
// keeps it.
constexpr const char* BlunderGame = "1. e3-f4 b6-a5 2. c3-d4 a7-b6 3. d4-c5 b6xd4 4. d2-e3 *";
constexpr int BlunderPly = 7;

class Review : public ProgramTest {
protected:
    // The game opened from a file and analysed at a small depth.
    void AnalyseBlunderGame() {
        StartProgram(NobodyPlays());
        const QString path = DataPath("blunder.pdn");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(BlunderGame);
        file.close();
        ASSERT_TRUE(TheMainWindow->OpenGameFile(path));
        SaveReviewStrength({DefaultReviewTimeMs, 8});
        Actions().AnalyseGame->trigger();
        EXPECT_TRUE(Window()->Flow().Reviewing());
        EXPECT_TRUE(Window()->GameReviewPanel()->Progress()->isVisibleTo(Window()->GameReviewPanel()));
        EXPECT_FALSE(Actions().ComputerMove->isEnabled());
        ASSERT_TRUE(WaitFor([] { return !TheMainWindow->Flow().Reviewing(); }));
    }
    static MoveListView& List() { return *TheMainWindow->MoveList(); }
};

TEST_F(Review, MarksTheBlunderAndShowsTheBetterMoveAndTheGraphJumpsToPlies) {
    AnalyseBlunderGame();
    EXPECT_FALSE(Window()->GameReviewPanel()->Progress()->isVisibleTo(Window()->GameReviewPanel()));
    EXPECT_TRUE(Actions().ComputerMove->isEnabled());
    EXPECT_TRUE(Window()->GameReviewDock()->isVisibleTo(Window()));
    EXPECT_EQ(PlyMark(List(), BlunderPly), "??");
    EXPECT_NE(Window()->GameReviewPanel()->SummaryText().indexOf("1"), -1);

    // The move picked in the list: the board marks the move that was better.
    const QPoint cell = List().CellOf(BlunderPly - 1);
    List().setCurrentCell(cell.y(), cell.x());
    ASSERT_EQ(Flow().Record().Ply(), BlunderPly - 1);
    const QPoint blunder = List().CellOf(BlunderPly);
    List().setCurrentCell(blunder.y(), blunder.x());
    ASSERT_EQ(Flow().Record().Ply(), BlunderPly);
    EXPECT_EQ(BoardWidget()->Picture().HintFrom, CellNamed("f4"));
    EXPECT_EQ(BoardWidget()->Picture().HintTo, CellNamed("e5"));
    EXPECT_NE(Window()->GameReviewPanel()->PlyText().indexOf("f4-e5"), -1)
        << Window()->GameReviewPanel()->PlyText().toStdString();

    emit Window()->GameReviewPanel()->Graph()->PlyClicked(2);
    EXPECT_EQ(Flow().Record().Ply(), 2);
    EXPECT_EQ(List().CurrentPly(), 2);
    emit Window()->GameReviewPanel()->Graph()->PlyClicked(BlunderPly);
    EXPECT_EQ(Flow().Record().Ply(), BlunderPly);
}

// A capture once read c3:e5 in the move list, c3:d4:f6:g7 (the pieces it
// takes) in the Output window and d4:f2-like short forms in the analysis of
// the game: every panel now writes it the same way, by its landings.
TEST_F(Review, ThePanelsWriteACaptureAlike) {
    StartProgram(QuickComputer(1, 4));
    // White's man on c3 may take b4, or d4 and f6: the second takes more.
    QApplication::clipboard()->setText("W:Wc3,a1:Bb4,d4,f6,h6,a7");
    Actions().PasteFen->trigger();
    ASSERT_EQ(Flow().Record().Length(), 0);
    const QString capture = QStringLiteral("c3:e5:g7");
    Click(Actions().Analyse);
    ASSERT_TRUE(WaitForSearchEnd());
    ASSERT_GE(Panel()->Lines(), 1);
    // Either capture may come out best (the choice is free, and the
    // analysis's threads may differ): each is written by its landings.
    const QString line = Panel()->Cell(0, 5);
    EXPECT_TRUE(line.startsWith(capture + " ") || line.startsWith(QStringLiteral("c3:a5 "))) << line.toStdString();

    ClickMove("c3:d4:f6:g7");
    ASSERT_EQ(Flow().Record().Ply(), 1);
    EXPECT_EQ(ListLines()[1], capture);
    ASSERT_TRUE(WaitFor([] { return Flow().Record().Ply() == 2 && !Flow().Thinking(); })) << "the computer's reply";

    SaveReviewStrength({DefaultReviewTimeMs, 4});
    Actions().AnalyseGame->trigger();
    ASSERT_TRUE(WaitFor([] { return !TheMainWindow->Flow().Reviewing(); }));
    const QPoint played = List().CellOf(1);
    List().setCurrentCell(played.y(), played.x());
    // The review's line begins with the capture it finds best, either one as
    // above: each is written by its landings.
    const QRegularExpression written(QStringLiteral("1\\. (c3:e5:g7|c3:a5)( |$)"));
    EXPECT_TRUE(Window()->GameReviewPanel()->PlyText().contains(written))
        << Window()->GameReviewPanel()->PlyText().toStdString();
}

TEST_F(Review, AnalyseGameIsOfferedAgainHoweverTheAnalysisEnded) {
    AnalyseBlunderGame();
    EXPECT_TRUE(Actions().AnalyseGame->isEnabled()) << "after an analysis that ran to its end";

    // Depth 99: only Stop, a new game or another game opened ends it.
    SaveReviewStrength({DefaultReviewTimeMs, 99});
    const QString opened = DataPath("blunder.pdn");
    const std::function<void()> ends[] = {
        [] { emit TheMainWindow->GameReviewPanel()->StopClicked(); },
        [this] { StartNewGame(NobodyPlays()); },
        [opened] { ASSERT_TRUE(TheMainWindow->OpenGameFile(opened)); },
    };
    int way = 0;
    for (const std::function<void()>& end : ends) {
        if (Flow().Record().Length() == 0) {
            ASSERT_TRUE(TheMainWindow->OpenGameFile(opened));
        }
        Actions().AnalyseGame->trigger();
        ASSERT_TRUE(Window()->Flow().Reviewing()) << way;
        EXPECT_FALSE(Actions().AnalyseGame->isEnabled()) << way;
        end();
        ASSERT_TRUE(WaitFor([] { return !TheMainWindow->Flow().Reviewing(); })) << way;
        QCoreApplication::processEvents();
        EXPECT_FALSE(Window()->GameReviewPanel()->Progress()->isVisibleTo(Window()->GameReviewPanel())) << way;
        for (QAction* action : {Actions().AnalyseGame, Actions().Analyse, Actions().ComputerMove, Actions().Hint})
            EXPECT_TRUE(action->isEnabled()) << way << " " << action->objectName().toStdString();
        ++way;
    }
    // Setting up a position leaves the record to be analysed.
    Actions().SetUp->trigger();
    EXPECT_TRUE(Actions().AnalyseGame->isEnabled());
    Actions().SetUp->trigger();
}

TEST_F(Review, AnAnnotatedGameOpensWithItsMarksWithoutAnalysing) {
    AnalyseBlunderGame();
    const QString path = DataPath("annotated.pdn");
    TheMainWindow->SaveGameTo(path);
    ASSERT_TRUE(TheMainWindow->OpenGameFile(path));
    EXPECT_FALSE(Window()->Flow().Reviewing());
    EXPECT_EQ(PlyMark(List(), BlunderPly), "??");
    TheMainWindow->Flow().ShowRecordedPly(BlunderPly);
    EXPECT_EQ(BoardWidget()->Picture().HintFrom, CellNamed("f4"));
    // The better line the file kept is a variation to step into, on a board
    // without the record's better move.
    TheMainWindow->Flow().ShowRecordedPly(BlunderPly + 1);
    ASSERT_TRUE(TheMainWindow->Flow().EnterVariation(BlunderPly, 0));
    EXPECT_EQ(BoardWidget()->Picture().HintFrom, 0);
    EXPECT_EQ(TheMainWindow->Flow().Record().Ply(), BlunderPly - 1);
}

// A move record from square names, for a review made up by hand.
Move Route(const char* from, const char* to, std::initializer_list<const char*> captured) {
    Move m{};
    m.From = static_cast<std::uint8_t>(CellNamed(from));
    m.To = static_cast<std::uint8_t>(CellNamed(to));
    for (const char* square : captured) m.Captured[m.CaptureCount++] = static_cast<std::uint8_t>(CellNamed(square));
    return m;
}

// The engine's move went round the same pieces the other way from the move
// played: the same move, not a better one.
TEST(ReviewOfAPly, TheMovePlayedIsTheBestWhicheverWayItWentRound) {
    const Move played = Route("a1", "c3", {"b2", "b4", "c7", "e7", "e5"});
    struct Case {
        const char* what;
        Move best;
        const char* says;
    };
    const Case cases[] = {
        {"the same route", played, "Лучший ход, линия:"},
        {"round the other way", Route("a1", "c3", {"b2", "e5", "e7", "c7", "b4"}), "Лучший ход, линия:"},
        {"another end", Route("a1", "d2", {"b2", "e5", "e7", "c7", "b4"}), "Лучше:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReviewPanel panel;
        GameReview review;
        PlyReview ply;
        ply.Analysed = true;
        ply.Best = c.best;
        ply.BestLine = {c.best};
        review.Plies.push_back(ply);
        panel.ShowReview(review, false);
        panel.ShowPly(1, played);
        EXPECT_TRUE(panel.PlyText().contains(QString::fromUtf8(c.says))) << panel.PlyText().toStdString();
    }
}

}  // namespace
}  // namespace korvel::testing

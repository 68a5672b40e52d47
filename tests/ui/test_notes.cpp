// An opened PDN game's notes at the window: the suffixes beside the moves,
// the comments and variations as the cells' tooltips, and the comment of the
// move shown under the list as the game is stepped through.
#include <QFile>
#include <QLabel>
#include <QSettings>

#include "ui/movemarks.h"
#include "ui/variationview.h"
#include "ui_fixture.h"

namespace korvel::testing {
namespace {

constexpr const char* Noted =
    "[Event \"Notes\"]\n"
    "[Result \"*\"]\n"
    "{An old game}\n"
    "1. c3-d4!? {the centre [%eval 0.10]} f6-g5 2. "
    "b2-c3 $2 {too slow} (2. d4-c5 b6xd4 3. e3xc5)\n"
    "2... g7-f6 *\n";

// The board's cell of c5 (engine/position.h).
constexpr int C5 = 19;

class Notes : public ProgramTest {
protected:
    void OpenNoted() {
        StartProgram(NobodyPlays());
        const QString path = DataPath("noted.pdn");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Noted);
        file.close();
        ASSERT_TRUE(TheMainWindow->OpenGameFile(path));
    }
    static MoveListView& List() { return *TheMainWindow->MoveList(); }
    static QString Tip(std::int32_t ply) {
        const QPoint cell = List().CellOf(ply);
        const QTableWidgetItem* item = List().item(cell.y(), cell.x());
        return item != nullptr ? item->toolTip() : QString();
    }
    // The player picks the ply's cell.
    static void Pick(std::int32_t ply) {
        const QPoint cell = List().CellOf(ply);
        List().setCurrentCell(cell.y(), cell.x());
    }
    static QLabel* Comment() { return TheMainWindow->findChild<QLabel*>("MoveComment"); }
    static QString ShownComment() { return Comment()->isVisibleTo(TheMainWindow) ? Comment()->text() : QString(); }
};

TEST_F(Notes, SuffixesBesideTheMovesAndCommentsInTipsAndUnderTheList) {
    OpenNoted();
    EXPECT_EQ(ShownPlySuffix(List(), 1), "!?");
    EXPECT_EQ(ShownPlySuffix(List(), 2), "");
    EXPECT_EQ(ShownPlySuffix(List(), 3), "?");
    EXPECT_EQ(List().PlyText(1), "c3-d4") << "the suffix is painted beside the move, not in its text";
    EXPECT_EQ(Tip(0), "An old game");
    EXPECT_EQ(Tip(1), "the centre");
    EXPECT_EQ(Tip(2), "");
    EXPECT_EQ(Tip(3), "too slow\n(2. d4-c5 b6xd4 3. e3xc5)");

    const struct {
        std::int32_t ply;
        const char* comment;
    } steps[] = {{4, ""}, {3, "too slow"}, {2, ""}, {1, "the centre"}, {0, "An old game"}};
    for (const auto& step : steps) {
        Pick(step.ply);
        EXPECT_EQ(ShownComment(), step.comment) << step.ply;
    }
}

TEST_F(Notes, ANewMoveCutsTheNotesOfTheMovesItReplaces) {
    OpenNoted();
    Pick(2);
    ClickMove("g3h4");
    EXPECT_EQ(ShownPlySuffix(List(), 3), "");
    EXPECT_EQ(Tip(3), "");
    EXPECT_EQ(ShownComment(), "");
    EXPECT_EQ(ShownPlySuffix(List(), 1), "!?");
    EXPECT_EQ(Tip(1), "the centre");
}

TEST_F(Notes, AVariationIsShownAsABranchTheBoardFollowsAndEscapeLeaves) {
    OpenNoted();
    auto* branch = TheMainWindow->findChild<VariationView*>("Variation");
    ASSERT_NE(branch, nullptr);
    EXPECT_FALSE(branch->isVisibleTo(TheMainWindow));
    const std::string before = TheMainWindow->Flow().Record()[2].Position;
    const QPoint cell = List().CellOf(3);
    emit List().cellDoubleClicked(cell.y(), cell.x());
    ASSERT_NE(TheMainWindow->Flow().Variation(), nullptr);
    EXPECT_TRUE(branch->isVisibleTo(TheMainWindow));
    EXPECT_EQ(branch->Moves(), 3);
    EXPECT_EQ(branch->MoveText(1), "2. d4-c5");
    EXPECT_EQ(branch->MoveText(2), "2... b6:d4");
    EXPECT_TRUE(branch->Caption().contains("2. b2-c3")) << branch->Caption().toStdString();
    EXPECT_EQ(Shown(C5), WhiteMan);

    Actions().StepForward->trigger();
    EXPECT_EQ(TheMainWindow->Flow().Variation()->Step, 2);
    Actions().StepBack->trigger();
    Actions().StepBack->trigger();
    EXPECT_EQ(TheMainWindow->Flow().Variation()->Step, 0);
    Actions().StepForward->trigger();
    Actions().Stop->trigger();  // Escape
    EXPECT_EQ(TheMainWindow->Flow().Variation(), nullptr);
    EXPECT_FALSE(branch->isVisibleTo(TheMainWindow));
    EXPECT_EQ(PositionToString(TheMainWindow->Flow().Shown()), before);
    EXPECT_EQ(Shown(C5), Empty);
}

// Asked, the default keeps the game; remembered, nobody is asked.
TEST_F(Notes, AMoveFromAnEarlierPlyAsksOrDoesWhatWasChosen) {
    const struct {
        const char* setting;
        bool asked;
        bool variation;
    } cases[] = {{"", true, true}, {"variation", false, true}, {"cut", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        OpenNoted();
        QSettings().setValue("game/earliermove", c.setting);
        const std::size_t boxes = boxes_->texts.size();
        Pick(2);
        ClickMove("g3h4");
        EXPECT_EQ(boxes_->texts.size(), boxes + (c.asked ? 1 : 0));
        if (c.asked) {
            EXPECT_TRUE(boxes_->texts.back().contains("2. b2-c3")) << boxes_->texts.back().toStdString();
        }
        EXPECT_EQ(Window()->Flow().Record().Length(), c.variation ? 4 : 3);
        EXPECT_EQ(Window()->Flow().Variation() != nullptr, c.variation);
        if (c.variation) {
            EXPECT_EQ(Tip(3), "too slow\n(2. d4-c5 b6xd4 3. e3xc5)\n(2. g3-h4)");
        }
        EXPECT_EQ(QSettings().value("game/earliermove").toString(), c.setting) << "asked, nothing is remembered";
    }
}

TEST_F(Notes, TheGameMenuShowsAndChangesWhetherAnEarlierMoveAsks) {
    OpenNoted();  // the fixture's choice: cut
    QAction* ask = Actions().AskEarlierMove;
    EXPECT_FALSE(ask->isChecked());
    ask->trigger();
    EXPECT_TRUE(ask->isChecked());
    EXPECT_FALSE(QSettings().contains("game/earliermove"));
    ask->trigger();
    EXPECT_EQ(QSettings().value("game/earliermove").toString(), "variation") << "unasked, the game is kept";
}

// The board of a variation shows none of the record's better moves: the
// record waits at the ply before, whose better move is of another position.
TEST_F(Notes, AVariationsBoardShowsNoBetterMoveOfTheRecord) {
    StartProgram(NobodyPlays());
    const QString path = DataPath("marked.pdn");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "{[%eval 0.00]} 1. c3-d4 {[%eval 0.00]} f6-g5 {[%eval 0.00]} 2. b2-c3? {[%eval -0.50]} "
        "(2. d4-c5 b6xd4 3. e3xc5) 2... g7-f6? {[%eval 0.00]} (2... g5-h4) *");
    file.close();
    ASSERT_TRUE(TheMainWindow->OpenGameFile(path));
    Pick(3);
    EXPECT_EQ(BoardWidget()->Picture().HintFrom, CellNamed("d4"));
    ASSERT_TRUE(TheMainWindow->Flow().EnterVariation(4, 0));
    EXPECT_EQ(TheMainWindow->Flow().Record().Ply(), 3);
    EXPECT_EQ(BoardWidget()->Picture().HintFrom, 0);
}

}  // namespace
}  // namespace korvel::testing

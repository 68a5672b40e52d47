// The opening explorer's dock: the moves of the position shown from the
// games of the data folder, and a click on one that plays it or steps to it.
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

#include "ui/openingexplorer.h"
#include "ui_fixture.h"

namespace korvel::testing {
namespace {

constexpr const char* Games = R"([Event "A"]
[Result "1-0"]

1. c3-d4 b6-a5 2. g3-f4 a7-b6 1-0

[Event "B"]
[Result "1/2-1/2"]

1. g3-f4 b6-a5 2. c3-d4 a7-b6 1/2-1/2

[Event "C"]
[Result "0-1"]

1. c3-d4 f6-e5 2. d4xf6 g7xe5 0-1
)";

class Openings : public ProgramTest {
protected:
    void WriteGames(const QString& name, const std::string& text) {
        QFile file(DataPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    static QTableWidget* Table() { return Window()->Explorer()->Table(); }
    static QStringList Column(int column) {
        QStringList texts;
        for (int row = 0; row < Table()->rowCount(); ++row) texts << Table()->item(row, column)->text();
        return texts;
    }
    static void ClickRow(const QString& move) {
        const int row = static_cast<int>(Column(0).indexOf(move));
        ASSERT_GE(row, 0) << move.toStdString();
        const QRect cell = Table()->visualItemRect(Table()->item(row, 0));
        QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

TEST_F(Openings, TheDockListsTheShownPositionsMovesAndAClickPlaysOrSteps) {
    WriteGames(ShippedGamesFile, Games);
    StartProgram(NobodyPlays());
    EXPECT_FALSE(Window()->Explorer()->Loaded());  // nothing read until it is shown
    Actions().ShowOpenings->trigger();
    ASSERT_TRUE(WaitFor([] { return Window()->ExplorerDock()->isVisible(); }, 5000));
    EXPECT_EQ(Window()->Explorer()->Collection().Games(), 3u);
    // Most played first; White's results at the start.
    EXPECT_EQ(Column(0), (QStringList{"c3-d4", "g3-f4"}));
    EXPECT_EQ(Column(2), (QStringList{"2", "1"}));
    EXPECT_EQ(Column(3), (QStringList{"50%", "0%"}));
    EXPECT_EQ(Column(4), (QStringList{"0%", "100%"}));

    // At the end of the game, on the player's turn, the move is played.
    ClickRow("c3-d4");
    ASSERT_EQ(Flow().Record().Length(), 1);
    EXPECT_EQ(ScreenMoveText(Flow().Record()[0].NextMove), "c3-d4");
    EXPECT_EQ(Column(0), (QStringList{"b6-a5", "f6-e5"}));
    const int romanychev = static_cast<int>(Column(0).indexOf("f6-e5"));
    EXPECT_EQ(Table()->item(romanychev, 6)->text(), QString::fromUtf8("Игра Романычева"));

    // Back at the start the game's own next move is stepped to, not played
    // again; another move is not played over the game.
    Click(Actions().ToStart);
    ASSERT_EQ(Flow().Record().Ply(), 0);
    EXPECT_EQ(Column(0), (QStringList{"c3-d4", "g3-f4"}));
    ClickRow("g3-f4");
    EXPECT_EQ(Flow().Record().Ply(), 0);
    EXPECT_EQ(Flow().Record().Length(), 1);
    EXPECT_TRUE(Window()->statusBar()->currentMessage().contains("g3-f4"));
    const Move g3f4 = Window()->Explorer()->RowMove(static_cast<int>(Column(0).indexOf("g3-f4")));
    EXPECT_EQ(BoardWidget()->Picture().HintFrom, g3f4.From);  // shown as a hint is
    EXPECT_EQ(BoardWidget()->Picture().HintTo, g3f4.To);
    ClickRow("c3-d4");
    EXPECT_EQ(Flow().Record().Ply(), 1);
    EXPECT_EQ(Flow().Record().Length(), 1);
    EXPECT_EQ(BoardWidget()->Picture().HintFrom, 0);
}

TEST_F(Openings, ThePlayersGamesAreAddedNamedWhenDamagedAndRemembered) {
    StartProgram(NobodyPlays());
    Actions().ShowOpenings->trigger();
    ASSERT_TRUE(WaitFor([] { return Window()->ExplorerDock()->isVisible(); }, 5000));
    // No shipped games here and no book: the start position has no rows.
    EXPECT_EQ(Table()->rowCount(), 0);
    WriteGames("mine.pdn", std::string(Games) + "\n[Event \"D\"]\n[Result \"1-0\"]\n\n1. c3-d5 1-0\n");
    const QString problems = Window()->Explorer()->AddGameFiles({DataPath("mine.pdn")});
    EXPECT_TRUE(problems.contains("mine.pdn, game 4")) << problems.toStdString();
    EXPECT_EQ(Window()->Explorer()->Collection().Games(), 3u);
    EXPECT_EQ(Column(0), (QStringList{"c3-d4", "g3-f4"}));
    EXPECT_EQ(QSettings().value(ExplorerFilesKey).toStringList(), QStringList{DataPath("mine.pdn")});
    // Added twice, counted once.
    EXPECT_TRUE(Window()->Explorer()->AddGameFiles({DataPath("mine.pdn")}).isEmpty());
    EXPECT_EQ(Window()->Explorer()->Collection().Games(), 3u);
    EXPECT_EQ(QSettings().value(ExplorerFilesKey).toStringList().size(), 1);

    // The next run reads the remembered file again.
    DestroyWindows();
    CreateWindows();
    StartProgram(NobodyPlays());
    Actions().ShowOpenings->trigger();
    ASSERT_TRUE(WaitFor([] { return Window()->ExplorerDock()->isVisible(); }, 5000));
    EXPECT_EQ(Window()->Explorer()->Collection().Games(), 3u);
    // Told once, when added: now the count of games says it, its tip names it.
    const QLabel* summary = Window()->Explorer()->findChild<QLabel*>("ExplorerSummary");
    EXPECT_TRUE(summary->toolTip().contains("mine.pdn, game 4")) << summary->toolTip().toStdString();
}

}  // namespace
}  // namespace korvel::testing

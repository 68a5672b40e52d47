// Looking back through a game, playing on from an earlier position, saving
// and opening games through the file dialogs.
#include <QFile>
#include <QFileDialog>

#include "files/gamefile.h"
#include "search/monotonic_clock.h"
#include "ui_fixture.h"

namespace korvel::testing {
namespace {

std::int64_t FakeNanoseconds = 0;
std::int64_t FakeClock() { return FakeNanoseconds; }
void Advance(int ms) { FakeNanoseconds += std::int64_t{ms} * 1'000'000; }

// Four quiet plies, each side's clock charged a different time.
constexpr const char* FourPlies[] = {"c3d4", "f6g5", "g3h4", "g7f6"};

class Games : public ProgramTest {
protected:
    // Plays the four plies by clicks between two people, with known clocks:
    // ply p takes p seconds of its mover's time from the second ply on.
    void PlayFourPlies() {
        SetMonotonicClock(FakeClock);
        StartProgram(NobodyPlays());
        for (int ply = 1; ply <= 4; ++ply) {
            TheMainWindow->ClockTimer().stop();
            Advance(ply * 1000);
            if (ply > 1) TheMainWindow->ClockTick();  // the first move's time is not counted
            ClickMove(FourPlies[ply - 1]);
            ASSERT_EQ(Flow().Record().Ply(), ply);
        }
        TheMainWindow->ClockTimer().stop();
        Advance(5000);  // White thinks about ply 5
        TheMainWindow->ClockTick();
        TheMainWindow->ClockTimer().start();
    }

    void Step(QAction* command) { Click(command); }
    // The four commands that step through the record.
    static std::vector<QAction*> RecordCommands() {
        const Commands& c = Actions();
        return {c.StepBack, c.StepForward, c.ToStart, c.ToEnd};
    }

    // Everything the window shows of one ply of the record.
    void ExpectShowing(int ply) {
        EXPECT_EQ(Flow().Record().Ply(), ply);
        EXPECT_EQ(PositionToString(Flow().Shown()), Flow().Record()[ply].Position);
        EXPECT_EQ(Flow().Shown().HashKey, ComputeHashKey(Flow().Shown()));
        EXPECT_EQ(TheMainWindow->MoveList()->CurrentPly(), ply);
        EXPECT_EQ(LegalMoveCount(Flow().Shown()), static_cast<int>(Flow().LegalMoves().size()))
            << "the ply-0 moves are those of the position";
        const BoardPicture& picture = BoardWidget()->Picture();
        EXPECT_EQ(picture.LastFrom, ply == 0 ? 0 : Flow().Record()[ply - 1].NextMove.From);
        EXPECT_EQ(picture.LastTo, ply == 0 ? 0 : Flow().Record()[ply - 1].NextMove.To);
        for (std::uint8_t cell : PlayableCells)
            EXPECT_EQ(picture.Pieces[cell], Flow().Shown().Board[cell]) << int(cell);
        const bool back = Flow().Record().Ply() > 0, forward = Flow().Record().Ply() < Flow().Record().Length();
        EXPECT_EQ(ButtonOf(Actions().StepBack)->isEnabled(), back);
        EXPECT_EQ(ButtonOf(Actions().ToStart)->isEnabled(), back);
        EXPECT_EQ(ButtonOf(Actions().StepForward)->isEnabled(), forward);
        EXPECT_EQ(ButtonOf(Actions().ToEnd)->isEnabled(), forward);
    }

    void ExpectClocksOf(int ply) {
        EXPECT_EQ(Flow().Clocks().White(), Flow().Record()[ply].WhiteClock) << ply;
        EXPECT_EQ(Flow().Clocks().Black(), Flow().Record()[ply].BlackClock) << ply;
        EXPECT_EQ(TheMainWindow->WhiteClockView()->Time().toStdString(), ClockText(Flow().Clocks().White()));
        EXPECT_EQ(TheMainWindow->BlackClockView()->Time().toStdString(), ClockText(Flow().Clocks().Black()));
    }

    // Answers the next file dialog with this name (and type, when given).
    void AnswerFileDialog(const QString& path, const QString& filter = {}) {
        WhenModal<QFileDialog>([path, filter](QFileDialog* dialog) {
            if (!filter.isEmpty()) dialog->selectNameFilter(filter);
            ChooseInFileDialog(dialog, path);
        });
    }

    void SaveThroughDialog(const QString& path, const QString& filter = {}) {
        AnswerFileDialog(path, filter);
        Click(Actions().Save);
    }

    void OpenThroughDialog(const QString& path) {
        AnswerFileDialog(path);
        Click(Actions().Open);
    }

    QString WriteFile(const QString& name, const std::string& text) {
        QFile file(DataPath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return DataPath(name);
    }

    void TearDown() override {
        ProgramTest::TearDown();
        SetMonotonicClock(nullptr);
    }
};

TEST_F(Games, BackForwardStartAndEndShowEachPlyWithItsClocks) {
    PlayFourPlies();
    ASSERT_EQ(Flow().Record()[4].WhiteClock, 3000);
    ASSERT_EQ(Flow().Record()[4].BlackClock, 2000 + 4000);
    const std::int32_t presentWhite = Flow().Clocks().White();  // ply 5's thinking time included
    ASSERT_EQ(presentWhite, 8000);
    ExpectShowing(4);

    // A selection standing when the player steps away is cleared.
    ClickSquare(24);
    ASSERT_EQ(TheMainWindow->Input().SelectedFrom, 24);
    Step(Actions().StepBack);
    EXPECT_EQ(TheMainWindow->Input().SelectedFrom, 0);
    EXPECT_EQ(BoardWidget()->Picture().Selected, 0);
    ExpectShowing(3);
    ExpectClocksOf(3);
    EXPECT_FALSE(TheMainWindow->ClockTimer().isActive()) << "the clocks stand still inside the record";
    EXPECT_EQ(Flow().Record().Length(), 4);
    EXPECT_EQ(ListLines().size(), 5);

    Step(Actions().ToStart);
    ExpectShowing(0);
    ExpectClocksOf(0);
    EXPECT_EQ(TheMainWindow->WhiteClockView()->Time(), "00:00:00");
    Step(Actions().StepForward);
    ExpectShowing(1);
    ExpectClocksOf(1);
    Step(Actions().StepForward);
    ExpectShowing(2);
    ExpectClocksOf(2);

    Advance(60000);  // time spent looking back is charged to nobody
    Step(Actions().ToEnd);
    ExpectShowing(4);
    EXPECT_EQ(Flow().Clocks().White(), presentWhite) << "the game's own clocks come back, not the entry's";
    EXPECT_EQ(Flow().Clocks().Black(), Flow().Record()[4].BlackClock);
    EXPECT_TRUE(TheMainWindow->ClockTimer().isActive()) << "and run on for the side to move";
    EXPECT_EQ(Flow().Clocks().Side(), 0);
    TheMainWindow->ClockTimer().stop();
    Advance(1000);
    TheMainWindow->ClockTick();
    EXPECT_EQ(Flow().Clocks().White(), presentWhite + 1000);

    // A move of the list picked by the player shows its ply.
    const QPoint second = Window()->MoveList()->CellOf(2);
    Window()->MoveList()->setCurrentCell(second.y(), second.x());
    ExpectShowing(2);
    ExpectClocksOf(2);
}

TEST_F(Games, SavedAsPdnAndKvgAndOpenedAgainThroughTheDialogs) {
    Choice choice = NobodyPlays();
    choice.name = QString::fromUtf8("Иван");
    StartProgram(choice);
    for (const char* m : FourPlies) ClickMove(m);
    const QStringList lines = ListLines();
    const std::string position = PositionToString(Flow().Shown());
    const std::string text = KvgText(Flow().SavedGame());

    SaveThroughDialog(DataPath("game.pdn"));
    SaveThroughDialog(DataPath("plain"), QString::fromUtf8("Партии Korvel (*.kvg)"));
    SaveThroughDialog(DataPath("other"), "PDN (*.pdn)");
    ASSERT_TRUE(boxes_->texts.empty()) << boxes_->texts.front().toStdString();
    ASSERT_TRUE(QFile::exists(DataPath("game.pdn")));
    ASSERT_TRUE(QFile::exists(DataPath("plain.kvg"))) << "a name without suffix gets the type's";
    ASSERT_TRUE(QFile::exists(DataPath("other.pdn")));
    QFile pdn(DataPath("game.pdn"));
    ASSERT_TRUE(pdn.open(QIODevice::ReadOnly));
    const QString pdnText = QString::fromUtf8(pdn.readAll());
    EXPECT_TRUE(pdnText.contains("[GameType \"25\"]"));
    EXPECT_TRUE(pdnText.contains(QString::fromUtf8("[White \"Иван\"]")));
    EXPECT_TRUE(pdnText.contains("1. c3-d4 f6-g5 2. g3-h4 g7-f6")) << pdnText.toStdString();
    EXPECT_FALSE(pdnText.contains("[FEN")) << "the game starts from the initial position";

    StartNewGame(QuickComputer(1));
    ASSERT_EQ(Flow().Record().Length(), 0);
    ASSERT_EQ(SavedGames().size(), 1);

    // PDN keeps no settings: two players at the board, clocks afresh.
    OpenThroughDialog(DataPath("game.pdn"));
    ASSERT_TRUE(boxes_->texts.empty()) << boxes_->texts.front().toStdString();
    EXPECT_EQ(SavedGames().size(), 1) << "a game without a ply is not saved";
    EXPECT_EQ(Flow().Record().StartPosition(), Flow().Record()[0].Position);
    ASSERT_EQ(Flow().Record().Length(), 4);
    for (int ply = 0; ply < 4; ++ply) EXPECT_EQ(MoveToLongText(Flow().Record()[ply].NextMove), FourPlies[ply]);
    EXPECT_EQ(ListLines(), lines);
    EXPECT_EQ(PositionToString(Flow().Shown()), position);
    EXPECT_EQ(ComputerSideByte(Flow().Settings().Computer), 2);
    ExpectShowing(4);
    EXPECT_FALSE(TheMainWindow->ClockTimer().isActive()) << "the clocks start with the next move";
    EXPECT_EQ(TheMainWindow->WhiteClockView()->Time(), "00:00:00");
    EXPECT_EQ(TheMainWindow->BlackClockView()->Time(), "00:00:00");

    // The .kvg brings its player and settings back; the game on the board
    // was opened and not played on, so it is on disk already and not
    // auto-saved again.
    OpenThroughDialog(DataPath("plain.kvg"));
    ASSERT_TRUE(boxes_->texts.empty()) << boxes_->texts.front().toStdString();
    EXPECT_EQ(SavedGames().size(), 1);
    EXPECT_EQ(KvgText(Flow().SavedGame()), text);
    EXPECT_EQ(Flow().Settings().PlayerName, "Иван");
    EXPECT_EQ(TheMainWindow->windowTitle().toStdString(), "Иван: партия двух игроков");
    EXPECT_EQ(ListLines(), lines);
    ExpectShowing(4);
}

// After an opened game the computer did not move until Computer move was
// pressed.
TEST_F(Games, AnOpenedGameGoesOnWithTheComputersTurn) {
    StartProgram(QuickComputer(1));
    // Saved against the computer as Black, with Black to move.
    const QString path = WriteFile("waiting.kvg",
                                   "Korvel v 1.04\r\n"
                                   "bbbbbbbbbbbb........wwwwwwwwwwwww\r\n"
                                   "x\r\n1\r\n2\r\n5\r\n2\r\n1\r\n1\r\nc3d4\r\n");
    TheMainWindow->OpenGameFile(path);
    ASSERT_EQ(Flow().Settings().Computer, ComputerSide::Black);
    ASSERT_TRUE(WaitFor([] { return Flow().Record().Ply() == 2; }, 10000)) << "the computer takes its turn";
    // From then on the game runs as usual: the user moves, the computer replies.
    ClickMove(MoveToLongText(Flow().LegalMoves()[0]));
    ASSERT_TRUE(WaitFor([] { return Flow().Record().Ply() == 4; }, 10000));
}

TEST_F(Games, AFileThatIsNoGameIsRefusedAndTheGameStaysAsItWas) {
    StartProgram(NobodyPlays());
    ClickMove("c3d4");
    ClickMove("f6g5");
    Click(Actions().StepBack);
    const QStringList lines = ListLines();
    const std::string position = PositionToString(Flow().Shown());
    const std::string record = KvgText(Flow().SavedGame());

    struct BadFile {
        const char* name;
        std::string text;
        QString where;  // what the box must say besides the file's name
    };
    const std::string settings = "x\r\n2\r\n2\r\n5\r\n99\r\n2\r\n";
    const BadFile files[] = {
        {"first.kvg", "Korvel v 9\r\n", "строка 1:"},
        {"place.kvg", "Korvel v 1.04\r\nbbbbbbbbbbbb........wwwwwwwwwwwwwx\r\n" + settings + "0\r\n", "строка 2:"},
        {"move.kvg", "Korvel v 1.04\r\nbbbbbbbbbbbb........wwwwwwwwwwwww\r\n" + settings + "2\r\nc3d4\r\nd4e5\r\n",
         "строка 11:"},
        {"move.pdn", "[GameType \"25\"]\n\n1. c3-d4 c3-d4 *\n", "строка 3:"},
        {"text.pdn", "this is no game at all {\n", ":"},
        {"unicode.pdn", std::string("\xFF\xFE*\0\r\0\n\0", 8), "UTF-16 не читается"},
    };
    for (const BadFile& bad : files) {
        const QString path = WriteFile(bad.name, bad.text);
        boxes_->texts.clear();
        OpenThroughDialog(path);
        ASSERT_EQ(boxes_->texts.size(), 1u) << bad.name;
        const QString box = boxes_->texts[0];
        EXPECT_TRUE(box.contains(path)) << box.toStdString();
        EXPECT_TRUE(box.contains(bad.where)) << box.toStdString();
        EXPECT_EQ(ListLines(), lines) << bad.name;
        EXPECT_EQ(PositionToString(Flow().Shown()), position) << bad.name;
        EXPECT_EQ(KvgText(Flow().SavedGame()), record) << bad.name;
        EXPECT_EQ(Flow().Record().Ply(), 1) << bad.name;
        EXPECT_TRUE(SavedGames().isEmpty()) << "nothing was auto-saved for " << bad.name;
    }
    boxes_->texts.clear();
    TheMainWindow->OpenGameFile(DataPath("missing.kvg"));
    ASSERT_EQ(boxes_->texts.size(), 1u);
    EXPECT_TRUE(boxes_->texts[0].contains(DataPath("missing.kvg")));
    EXPECT_TRUE(boxes_->texts[0].contains("File not found"));
    EXPECT_EQ(Flow().Record().Length(), 2);
}

TEST_F(Games, ASaveThatFailsNamesTheFile) {
    StartProgram(NobodyPlays());
    ClickMove("c3d4");
    TheMainWindow->SaveGameTo(DataPath("nowhere/game.kvg"));
    ASSERT_EQ(boxes_->texts.size(), 1u);
    EXPECT_TRUE(boxes_->texts[0].contains(DataPath("nowhere/game.kvg")));
    EXPECT_TRUE(boxes_->texts[0].contains("the folder " + DataPath("nowhere") + " does not exist"))
        << boxes_->texts[0].toStdString();
    EXPECT_EQ(Flow().Record().Length(), 1);
}

// The analysis alone follows the board (test_play.cpp); a hint belongs to
// the position it was asked in.
TEST_F(Games, TheRecordButtonsAreHeldDuringASearchLikeTheOthers) {
    StartProgram(NobodyPlays());  // a hint searches for two seconds, or until "Стоп"
    ClickMove("c3d4");
    ClickMove("f6g5");
    Step(Actions().StepBack);
    for (QAction* a : RecordCommands()) ASSERT_TRUE(ButtonOf(a)->isEnabled()) << a->objectName().toStdString();
    std::vector<bool> enabledDuring;
    QTimer::singleShot(300, [&] {
        for (QAction* a : RecordCommands()) enabledDuring.push_back(ButtonOf(a)->isEnabled());
        emit Window()->MoveList()->PlyChosen(0);  // as if the start were picked
        Click(Actions().Stop);
    });
    Click(Actions().Hint);
    ASSERT_TRUE(WaitForSearchEnd());
    EXPECT_EQ(enabledDuring, std::vector<bool>(4, false));
    EXPECT_EQ(Flow().Record().Ply(), 1) << "no step during the search";
    EXPECT_EQ(TheMainWindow->MoveList()->CurrentPly(), 1);
    for (QAction* a : RecordCommands()) EXPECT_TRUE(ButtonOf(a)->isEnabled()) << a->objectName().toStdString();
    EXPECT_EQ(PositionToString(Flow().Shown()), Flow().Record()[1].Position);
}

}  // namespace
}  // namespace korvel::testing

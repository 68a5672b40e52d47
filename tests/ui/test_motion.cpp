// Moves heard and shown in turn: the sounds the window asks for (heard
// through a recorder, never an audio device), a take-back shown ply by ply,
// and pieces dragged while a position is set up.
#include <QSignalSpy>
#include <memory>

#include "ui/sounds.h"
#include "ui_fixture.h"

namespace korvel::testing {
namespace {

class SoundRecorder : public SoundPlayer {
public:
    explicit SoundRecorder(std::vector<Sound>& heard) : heard_(heard) {}
    void Play(Sound sound) override { heard_.push_back(sound); }

private:
    std::vector<Sound>& heard_;
};

class Motion : public ProgramTest {
protected:
    void Start(const Choice& choice) {
        StartProgram(choice);
        Window()->SetSoundPlayer(std::make_unique<SoundRecorder>(heard_));
    }
    std::vector<Sound> heard_;
};

using Heard = std::vector<Sound>;

TEST_F(Motion, SoundsAreOffUntilChosenAndTheChoiceIsRemembered) {
    Start(NobodyPlays());
    EXPECT_FALSE(Actions().Sounds->isChecked());
    ClickMove("c3d4");
    EXPECT_TRUE(heard_.empty());
    Actions().Sounds->trigger();
    EXPECT_TRUE(QSettings().value("view/sounds").toBool());
    ClickMove("h6g5");
    EXPECT_EQ(heard_, Heard{Sound::Move});
}

TEST_F(Motion, TheSettingTurnsTheSoundsOnAtStart) {
    QSettings().setValue("view/sounds", true);
    Start(NobodyPlays());
    EXPECT_TRUE(Actions().Sounds->isChecked());
}

TEST_F(Motion, EachMoveShownIsHeardAsAMoveOrACaptureAndTheEndOfTheGameAfterIt) {
    QSettings().setValue("view/sounds", true);
    QSettings().setValue("view/animation", false);
    Start(NobodyPlays());
    // Played by clicks, stepped back and forth, dropped: each ply once.
    ClickMove("c3d4");
    Click(Actions().StepBack);
    Click(Actions().StepForward);
    emit BoardWidget()->PieceDragged(CellNamed("f6"), CellNamed("e5"));
    ASSERT_EQ(Flow().Record().Ply(), 2);
    EXPECT_EQ(heard_, (Heard{Sound::Move, Sound::Move, Sound::Move, Sound::Move}));
    heard_.clear();
    ClickMove("d4:e5:f6");
    EXPECT_EQ(heard_, Heard{Sound::Capture});
    heard_.clear();
    Click(Actions().ToStart);
    Click(Actions().ToEnd);
    EXPECT_TRUE(heard_.empty()) << "a jump through the record moves nothing";
    ShowPosition(Position({{CellNamed("c3"), 'w'}, {CellNamed("d4"), 'b'}}, 'w'));
    ClickMove("c3:d4:e5");
    ASSERT_EQ(boxes_->texts.size(), 1u);
    EXPECT_EQ(heard_, (Heard{Sound::Capture, Sound::GameEnd}));
}

TEST_F(Motion, ATakeBackShowsTheComputersReplyThenThePlayersMoveGoingBack) {
    QSettings().setValue("view/sounds", true);
    QSettings().setValue("view/animation", true);
    Start(QuickComputer(1));
    ClickMove("c3d4");
    ASSERT_TRUE(WaitFor([] { return Flow().Record().Ply() == 2 && !BoardWidget()->Animating(); }));
    heard_.clear();
    QSignalSpy started(BoardWidget(), &BoardView::AnimatedMoveStarted);
    Click(Actions().TakeBack);
    EXPECT_EQ(Flow().Record().Ply(), 0);
    EXPECT_TRUE(BoardWidget()->Animating());
    EXPECT_EQ(heard_, Heard{Sound::Move}) << "the reply goes back first";
    ASSERT_TRUE(WaitFor([] { return !BoardWidget()->Animating(); }, 3000));
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[1][0].toInt(), 1);
    EXPECT_EQ(heard_, (Heard{Sound::Move, Sound::Move}));
    // Stepping forward over both plies one by one shows each.
    Click(Actions().StepForward);
    EXPECT_TRUE(BoardWidget()->Animating());
    ASSERT_TRUE(WaitFor([] { return !BoardWidget()->Animating(); }, 3000));
    Click(Actions().StepForward);
    EXPECT_TRUE(BoardWidget()->Animating());
}

TEST_F(Motion, SettingUpADraggedPieceMovesAndNoMoveIsPlayed) {
    Start(NobodyPlays());
    Actions().SetUp->trigger();
    ASSERT_TRUE(Window()->SettingUp());
    emit BoardWidget()->PieceDragged(CellNamed("c3"), CellNamed("d4"));
    EXPECT_EQ(Shown(CellNamed("c3")), Empty);
    EXPECT_EQ(Shown(CellNamed("d4")), WhiteMan);
    emit BoardWidget()->PieceDragged(CellNamed("d4"), CellNamed("f6"));
    EXPECT_EQ(Shown(CellNamed("f6")), WhiteMan) << "over the piece that stood there";
    emit BoardWidget()->PieceDragged(CellNamed("e5"), CellNamed("c3"));
    EXPECT_EQ(Shown(CellNamed("c3")), Empty) << "an empty square moves nothing";
    EXPECT_EQ(Flow().Record().Ply(), 0);
    Actions().PlayFromHere->trigger();
    ASSERT_FALSE(Window()->SettingUp());
    EXPECT_EQ(Flow().Shown().Board[CellNamed("f6")], WhiteMan) << "the game starts from the position set up";
    EXPECT_EQ(Flow().Shown().Board[CellNamed("c3")], Empty);
}

TEST(Sounds, PlayWithoutAnAudioDevice) {
    EffectPlayer player;
    for (Sound sound : {Sound::Move, Sound::Capture, Sound::GameEnd, Sound::Move}) player.Play(sound);
    QTest::qWait(300);
}

}  // namespace
}  // namespace korvel::testing

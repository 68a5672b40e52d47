// The full rules at the board: a capture route pinned square by square,
// resigning and agreeing a draw, with the words the player reads.
#include <QAction>

#include "ui_fixture.h"

namespace korvel::testing {
namespace {

using Rules = ProgramTest;

// The man on b6 takes to h4 either by c5, e5, g5 or, crowned on d8, by c7
// and g5; a click on h4 alone plays the longer one.
constexpr const char* ManTwoRoutes = "...b.b..w....bbb................w";

TEST_F(Rules, APinnedLandingMakesTheShorterRouteToTheSameSquarePlayable) {
    StartProgram(NobodyPlays());
    ShowPosition(ManTwoRoutes);
    ClickSquare(CellNamed("b6"));
    ClickSquare(CellNamed("d8"));  // the square it is crowned on
    EXPECT_EQ(BoardWidget()->Picture().Pins, std::uint64_t{1} << CellNamed("d8"));
    EXPECT_NE(BoardWidget()->Picture().Captures, 0u) << "the pieces the route may still take";
    ClickSquare(CellNamed("h4"));
    ASSERT_EQ(Flow().Record().Ply(), 1);
    EXPECT_EQ(MoveToLongText(Flow().Record()[0].NextMove), "b6:c7:g5:h4");
    EXPECT_EQ(BoardWidget()->Picture().Pins, 0u);
}

TEST_F(Rules, ResigningAndAgreeingADrawEndTheGameWithTheirWords) {
    StartProgram(QuickComputer(1));
    ClickMove("c3d4");
    ASSERT_TRUE(WaitFor([] { return Flow().Record().Ply() == 2; }, 10000));
    Actions().Resign->trigger();  // the question's default answer is yes
    ASSERT_EQ(boxes_->texts.size(), 2u);
    EXPECT_EQ(boxes_->buttons[0], QMessageBox::Yes | QMessageBox::No) << "no Cancel beside No";
    EXPECT_EQ(boxes_->texts[1], QString::fromUtf8("Белые сдались. Чёрные победили"));
    for (const QString& title : boxes_->titles) EXPECT_EQ(title, "Korvel");
    EXPECT_FALSE(Actions().Resign->isEnabled());
    EXPECT_FALSE(Actions().OfferDraw->isEnabled());

    StartNewGame(NobodyPlays());
    EXPECT_TRUE(Actions().OfferDraw->isEnabled());
    boxes_->texts.clear();
    Actions().OfferDraw->trigger();
    ASSERT_EQ(boxes_->texts.size(), 2u);
    EXPECT_EQ(boxes_->texts[0], QString::fromUtf8("Белые предлагают ничью. Чёрные согласны?"));
    EXPECT_EQ(boxes_->texts[1], QString::fromUtf8("Ничья по соглашению"));
    ClickMove("c3d4");
    EXPECT_EQ(Flow().Record().Ply(), 0) << "nothing is played after the end";
}

TEST_F(Rules, TheComputerWeighsADrawOfferWhileTheWindowGoesOn) {
    StartProgram(QuickComputer(1));
    boxes_->texts.clear();
    Actions().OfferDraw->trigger();
    EXPECT_FALSE(ButtonOf(Actions().NewGame)->isEnabled()) << "held while the computer thinks it over";
    ASSERT_TRUE(WaitForSearchEnd());
    ASSERT_TRUE(WaitFor([this] { return !boxes_->texts.empty(); }));
    EXPECT_EQ(boxes_->texts[0], QString::fromUtf8("Ничья по соглашению")) << "a level game";
    EXPECT_TRUE(ButtonOf(Actions().NewGame)->isEnabled());
    EXPECT_FALSE(Actions().OfferDraw->isEnabled());
}

TEST_F(Rules, TheDrawRulesSettingIsRemembered) {
    StartProgram(NobodyPlays());
    EXPECT_TRUE(Actions().DrawRules->isChecked()) << "on by default";
    Actions().DrawRules->trigger();
    EXPECT_FALSE(TheMainWindow->Flow().DrawRules());
    DestroyWindows();
    CreateWindows();
    EXPECT_FALSE(Actions().DrawRules->isChecked());
}

}  // namespace
}  // namespace korvel::testing

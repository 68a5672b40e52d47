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
    const auto cellOf = [](const char* name) {
        for (int cell = 0; cell < BoardCells; ++cell)
            if (SquareNames[cell] != nullptr && std::string(SquareNames[cell]) == name) return cell;
        return -1;
    };
    ClickImage(ImageOfCell(cellOf("b6")));
    ClickImage(ImageOfCell(cellOf("d8")));  // the square it is crowned on
    ASSERT_TRUE(Named("Pin1")->isVisible());
    EXPECT_EQ(Named("Pin1")->geometry(), SquareOf(cellOf("d8")));
    EXPECT_TRUE(Named("Cap1")->isVisible()) << "the pieces the route may still take";
    ClickImage(ImageOfCell(cellOf("h4")));
    ASSERT_EQ(GamePly, 1);
    EXPECT_EQ(MoveToLongText(Game[0].Move), "b6:c7:g5:h4");
    EXPECT_FALSE(Named("Pin1")->isVisible());
}

TEST_F(Rules, ResigningAndAgreeingADrawEndTheGameWithTheirWords) {
    StartProgram(QuickComputer(1));
    ClickMove("c3d4");
    ASSERT_TRUE(WaitFor([] { return GamePly == 2; }, 10000));
    Form1->ResignAction->trigger();  // the question's default answer is yes
    ASSERT_EQ(boxes_->texts.size(), 2u);
    EXPECT_EQ(boxes_->buttons[0], QMessageBox::Yes | QMessageBox::No) << "no Cancel beside No";
    EXPECT_EQ(boxes_->texts[1], QString::fromUtf8("Белые сдались. Черные победили"));
    for (const QString& title : boxes_->titles) EXPECT_EQ(title, "Korvel");
    EXPECT_FALSE(Form1->ResignAction->isEnabled());
    EXPECT_FALSE(Form1->OfferDrawAction->isEnabled());

    StartNewGame(NobodyPlays());
    EXPECT_TRUE(Form1->OfferDrawAction->isEnabled());
    boxes_->texts.clear();
    Form1->OfferDrawAction->trigger();
    ASSERT_EQ(boxes_->texts.size(), 2u);
    EXPECT_EQ(boxes_->texts[0], QString::fromUtf8("Белые предлагают ничью. Черные согласны?"));
    EXPECT_EQ(boxes_->texts[1], QString::fromUtf8("Ничья по соглашению"));
    ClickMove("c3d4");
    EXPECT_EQ(GamePly, 0) << "nothing is played after the end";
}

TEST_F(Rules, TheComputerWeighsADrawOfferWhileTheWindowGoesOn) {
    StartProgram(QuickComputer(1));
    boxes_->texts.clear();
    Form1->OfferDrawAction->trigger();
    EXPECT_FALSE(Button(1)->isEnabled()) << "held while the computer thinks it over";
    ASSERT_TRUE(WaitForSearchEnd());
    ASSERT_TRUE(WaitFor([this] { return !boxes_->texts.empty(); }));
    EXPECT_EQ(boxes_->texts[0], QString::fromUtf8("Ничья по соглашению")) << "a level game";
    EXPECT_TRUE(Button(1)->isEnabled());
    EXPECT_FALSE(Form1->OfferDrawAction->isEnabled());
}

TEST_F(Rules, TheDrawRulesSettingIsRemembered) {
    StartProgram(NobodyPlays());
    EXPECT_TRUE(Form1->DrawRulesAction->isChecked()) << "on by default";
    Form1->DrawRulesAction->trigger();
    EXPECT_FALSE(Form1->Flow().DrawRules());
    DestroyWindows();
    CreateWindows();
    EXPECT_FALSE(Form1->DrawRulesAction->isChecked());
}

}  // namespace
}  // namespace korvel::testing

// How a game ends besides a side without a move: a draw by the rules, with
// the rules on or off, a resignation, a draw offered to the computer or
// agreed between two people; and what the record, PDN and an opened game
// make of each.
#include "files/gamefile.h"
#include "game/flow_fixture.h"
#include "notation/pdn.h"

using namespace korvel;
using namespace korvel::test;

namespace {

// Kings on c1 and f8 stepping back and forth: the start stands for the third
// time after 8 plies.
const char* const KingsShuffle[] = {"c1d2", "f8e7", "d2c1", "e7f8", "c1d2", "f8e7", "d2c1", "e7f8"};

std::string KingsOnly() { return PositionOf({{"c1", 'W'}, {"f8", 'B'}}, 'w'); }

TEST_F(Flow, RepeatedPositionsDrawTheGameAndTheRecordKeepsTheDraw) {
    Open(KingsOnly(), 2);
    for (int ply = 0; ply < 7; ++ply) Play(KingsShuffle[ply]);
    EXPECT_TRUE(view_.ends.empty());
    EXPECT_TRUE(view_.clockRunning);
    Play(KingsShuffle[7]);
    const GameOutcome repetition{GameEnd::Draw, EndReason::Repetition};
    EXPECT_EQ(view_.ends, std::vector<GameOutcome>{repetition});
    EXPECT_EQ(game_.Record().Result(), repetition);
    EXPECT_TRUE(game_.ShowsEnd());
    EXPECT_FALSE(view_.clockRunning);
    EXPECT_FALSE(view_.computerTurns);
    game_.TakeOver();
    EXPECT_FALSE(game_.ComputerToMove()) << "nothing is played where the game ended";
    game_.ApplyMove(game_.LegalMoves()[0]);
    EXPECT_EQ(game_.Record().Ply(), 8);

    // PDN writes the draw; the game opened from it ends drawn where it stops.
    const fs::path pdn = folder_ / "kings.pdn";
    game_.SaveGameTo(pdn.string());
    const GameFileRead read = ReadGameFile(pdn.string());
    ASSERT_TRUE(read.Ok) << read.Problem;
    EXPECT_EQ(read.Game.Result.End, GameEnd::Draw);
    EXPECT_NE(PdnText(read.Game, {}).find("[Result \"1/2-1/2\"]"), std::string::npos);
    view_.ends.clear();
    game_.OpenGame(read.Game);
    EXPECT_EQ(view_.ends, std::vector<GameOutcome>{repetition});
    EXPECT_TRUE(game_.ShowsEnd());

    // Play goes on from an earlier ply and cuts the end away.
    game_.ShowRecordedPly(7);
    EXPECT_TRUE(game_.Finished());
    EXPECT_FALSE(game_.ShowsEnd());
    Play("e7d6");
    EXPECT_FALSE(game_.Finished());
    EXPECT_EQ(game_.Record().Length(), 8);
    EXPECT_EQ(view_.ends.size(), 1u);
}

TEST_F(Flow, WithTheDrawRulesOffKingsPlayOn) {
    Open(KingsOnly(), 2);
    game_.SetDrawRules(false);
    for (const char* ply : KingsShuffle) Play(ply);
    EXPECT_FALSE(game_.Finished());
    game_.SetDrawRules(true);
    EXPECT_FALSE(game_.Finished()) << "the rules judge from the next ply";
    Play("c1d2");  // its position the third time
    EXPECT_EQ(game_.Record().Result(), (GameOutcome{GameEnd::Draw, EndReason::Repetition}));

    // Turned off after the draw, the game goes on.
    game_.SetDrawRules(false);
    EXPECT_FALSE(game_.Finished());
    EXPECT_TRUE(view_.computerTurns);
    Play("f8e7");
    EXPECT_EQ(game_.Record().Ply(), 10);
    EXPECT_TRUE(view_.clockRunning);
}

TEST_F(Flow, AResignationEndsTheGameForTheComputersSide) {
    game_.NewGame(ComputerPlays(1));
    Play("c3d4");
    ASSERT_TRUE(game_.Resign());
    const GameOutcome blackWins{GameEnd::BlackWins, EndReason::Resigned};
    EXPECT_EQ(view_.ends, std::vector<GameOutcome>{blackWins});
    EXPECT_FALSE(view_.clockRunning);
    EXPECT_FALSE(game_.ComputerToMove());
    EXPECT_EQ(PdnResult(RecordedGame(game_.Record())), "0-1");
    EXPECT_FALSE(game_.Resign()) << "the game is over";
    EXPECT_FALSE(game_.StartDrawOffer());
    game_.SetDrawRules(false);
    EXPECT_EQ(game_.Record().Result(), blackWins) << "the draw rules have no say in a resignation";

    // Between two people the side to move gives up, at the game's last ply.
    PlayFourPlies();
    game_.ShowRecordedPly(1);
    ASSERT_TRUE(game_.Resign());
    EXPECT_EQ(game_.Record().Ply(), 4);
    EXPECT_EQ(game_.Record().Result(), blackWins) << "White was to move there";

    game_.NewGame(NobodyPlays());
    ASSERT_TRUE(game_.StartHint());
    EXPECT_FALSE(game_.Resign()) << "not while a search runs";
    EXPECT_FALSE(game_.AgreeDraw());
    game_.CancelSearch();
    EXPECT_FALSE(game_.Finished());
}

TEST_F(Flow, TheComputerTakesADrawInALevelGameAndTwoPeopleAgreeByAClick) {
    game_.NewGame(ComputerPlays(1));
    Play("c3d4");
    ASSERT_TRUE(game_.StartDrawOffer());
    EXPECT_TRUE(FinishSearch().DrawAccepted);
    EXPECT_EQ(view_.ends, (std::vector<GameOutcome>{{GameEnd::Draw, EndReason::Agreed}}));
    EXPECT_EQ(PdnResult(RecordedGame(game_.Record())), "1/2-1/2");

    // Three kings against White's last man, which has one move: the computer
    // looks past it, declines, and leaves everything as it was.
    Open(PositionOf({{"h2", 'w'}, {"b8", 'B'}, {"d8", 'B'}, {"f8", 'B'}}, 'w'), 1);
    const std::string before = PositionToString(game_.Shown());
    const std::uint8_t depth = game_.Settings().MaxDepth;
    const ClockControl control = game_.Settings().Control;
    ASSERT_TRUE(game_.StartDrawOffer());
    EXPECT_FALSE(FinishSearch().DrawAccepted);
    EXPECT_FALSE(game_.Finished());
    EXPECT_EQ(PositionToString(game_.Shown()), before);
    EXPECT_EQ(game_.Shown().HashKey, ComputeHashKey(game_.Shown()));
    EXPECT_EQ(static_cast<int>(game_.LegalMoves().size()), LegalMoveCount(game_.Shown()));
    EXPECT_EQ(game_.Settings().MaxDepth, depth);
    EXPECT_EQ(game_.Settings().Control, control);
    EXPECT_FALSE(game_.AgreeDraw()) << "the computer is asked, not clicked for";

    game_.NewGame(NobodyPlays());
    EXPECT_FALSE(game_.StartDrawOffer()) << "nobody to ask";
    ASSERT_TRUE(game_.AgreeDraw());
    EXPECT_EQ(game_.Record().Result(), (GameOutcome{GameEnd::Draw, EndReason::Agreed}));
}

TEST_F(Flow, AnOpenedGameWithAResultEndsThere) {
    const GameFileRead read = ReadPdn("[Result \"1-0\"] 1. c3-d4 f6-g5 1-0");
    ASSERT_TRUE(read.Ok);
    game_.OpenGame(read.Game);
    EXPECT_EQ(view_.ends, (std::vector<GameOutcome>{{GameEnd::WhiteWins, EndReason::None}}));
    EXPECT_TRUE(game_.ShowsEnd());
    game_.ShowRecordedPly(1);
    Play("f6e5");
    EXPECT_FALSE(game_.Finished()) << "another move from earlier on is a game that goes on";
}

}  // namespace

// The draw rules on short games from set-up positions: each rule just
// reached and not a ply before, what starts a count again, and the result a
// whole game comes to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../test_board.h"
#include "engine/board_helpers.h"
#include "engine/position.h"
#include "game/draws.h"
#include "notation/pdn.h"

using namespace korvel;

namespace {

// Kings on c1 and f8 step back and forth: the start stands again after 4
// and 8 plies.
constexpr const char* KingsShuffle = "[FEN \"W:WK30:BK3\"] 1. c1-d2 f8-e7 2. d2-c1 e7-f8 3. c1-d2 f8-e7 4. d2-c1 e7-f8";
// White loses a move on the way back: the start's pieces stand again with
// Black to move after 5 and 9 plies.
constexpr const char* KingsShuffleOtherSide =
    "[FEN \"W:WK30:BK3\"] 1. c1-e3 f8-e7 2. e3-d2 e7-f8 3. d2-c1 f8-e7 4. c1-d2 e7-f8 5. d2-c1";
constexpr const char* KingsOnly =
    "[FEN \"W:W21,K30,K31:BK3,K4,12\"] 1. e1-f2 h8-c3 2. f2-g3 c3-a1 3. c1-e3 f8-g7 4. g3-d6 a1-c3 "
    "5. e3-c5 c3-d2 6. c5-b6 g7-f6 7. d6-c5 f6-g5 8. b6-a5 d2-f4 9. a5-d8 g5-h4 10. c5-f8 f4-e3 "
    "11. d8-a5 h4-f6 12. a5-c7 e3-g1 13. c7-g3 f6-g7 14. g3-d6 g7-h8 15. d6-b4 h8-d4";
// Black's man moves on ply 10.
constexpr const char* KingsOnlyAfterAManMove =
    "[FEN \"W:W21,K30,K31:BK3,K4,12\"] 1. e1-d2 f8-e7 2. d2-e1 e7-h4 3. e1-b4 h8-a1 4. c1-f4 h4-d8 "
    "5. f4-d6 h6-g5 6. d6-c5 a1-h8 7. c5-a7 d8-f6 8. b4-f8 f6-e5 9. a7-f2 e5-f6 10. f8-g7 f6-d8 "
    "11. g7-f8 d8-c7 12. f8-e7 h8-f6 13. e7-b4 f6-g7 14. f2-g1 c7-b8 15. g1-c5 b8-f4 "
    "16. c5-a7 f4-h2 17. b4-d2 g7-h6 18. d2-c3 h2-g3 19. c3-a1 g3-b8 20. a1-h8 h6-f8";
constexpr const char* ThreeKingsFromTheStart =
    "[FEN \"W:WK30,K31,K32:BK1\"] 1. c1-e3 b8-h2 2. e1-f2 h2-b8 3. e3-h6 b8-d6 4. f2-a7 d6-c7 "
    "5. a7-e3 c7-a5 6. e3-f2 a5-c7 7. f2-e1 c7-d8 8. h6-f8 d8-g5 9. e1-b4 g5-h6 10. g1-b6 h6-f4 "
    "11. f8-h6 f4-g3 12. h6-e3 g3-b8 13. b4-e1 b8-e5 14. b6-d8 e5-a1 15. e3-f2";
// The balance arises with White's capture on ply 1.
constexpr const char* ThreeKingsAfterACapture =
    "[FEN \"W:WK29,K30,K31:BK1,11\"] 1. a1xg7 b8-a7 2. e1-g3 a7-g1 3. g7-a1 g1-h2 4. g3-h4 h2-g1 "
    "5. h4-g5 g1-f2 6. a1-h8 f2-b6 7. h8-b2 b6-f2 8. b2-a1 f2-g3 9. g5-h6 g3-d6 10. h6-f8 d6-b8 "
    "11. c1-e3 b8-h2 12. e3-h6 h2-g1 13. h6-g5 g1-f2 14. f8-e7 f2-g3 15. e7-f8 g3-b8 16. g5-e7";
// Men move on plies 15, 30 and 45.
constexpr const char* FivePieces =
    "[FEN \"W:W21,22,K30:BK1,12\"] 1. c1-b2 b8-f4 2. b2-c1 f4-c7 3. c1-b2 c7-b6 4. b2-a1 b6-d8 "
    "5. a1-b2 d8-g5 6. b2-a1 g5-e3 7. a1-b2 e3-g5 8. c3-d4 g5-d2 9. b2-a1 d2-g5 10. a1-c3 g5-c1 "
    "11. c3-a5 c1-g5 12. a5-d8 g5-c1 13. d8-f6 c1-f4 14. f6-h4 f4-b8 15. h4-e1 h6-g5 16. e1-b4 b8-f4 "
    "17. b4-c3 f4-h2 18. c3-d2 h2-f4 19. d2-a5 f4-h2 20. a5-b4 h2-f4 21. b4-e1 f4-d6 22. e1-c3 d6-f4 "
    "23. d4-c5 f4-g3 24. c3-g7 g3-f2 25. g7-d4 f2-e1 26. d4-a1 e1-f2 27. a1-d4 f2-e1 28. d4-e5 e1-a5 "
    "29. e5-b8 a5-d8 30. b8-a7 d8-b6";
// Six pieces until White's capture on ply 1.
constexpr const char* FivePiecesAfterACapture =
    "[FEN \"W:W21,22,K31:BK1,12,24\"] 1. e1xh4 b8-d6 2. h4-f6 d6-f8 3. f6-d8 f8-c5 4. d8-h4 c5-b6 "
    "5. h4-e7 b6-f2 6. e7-f6 f2-b6 7. f6-e7 b6-a7 8. e7-f8 h6-g5 9. f8-g7 a7-b8 10. g7-h8 b8-f4 "
    "11. h8-d4 f4-h2 12. d4-f2 h2-e5 13. f2-d4 e5-d6 14. d4-a7 d6-b8 15. a7-f2 b8-e5 16. c3-b4 e5-a1 "
    "17. f2-h4 a1-f6 18. h4-e1 f6-d8 19. e1-f2 d8-f6 20. f2-g3 f6-d4 21. g3-h2 d4-e3 22. h2-d6 e3-g1 "
    "23. d6-e5 g5-h4 24. e5-h8 g1-b6 25. h8-c3 b6-f2 26. c3-b2 f2-a7 27. b2-f6 a7-e3 28. f6-g7 e3-f4 "
    "29. g7-h8 f4-d6 30. h8-a1 d6-g3 31. a1-d4";
// White's man is crowned on ply 1.
constexpr const char* FivePiecesAfterACrowning =
    "[FEN \"W:W7,K30:B12,K13\"] 1. e7-f8 a5-b6 2. c1-f4 b6-g1 3. f4-d2 g1-f2 4. f8-d6 f2-a7 "
    "5. d6-g3 a7-d4 6. d2-b4 d4-g1 7. g3-h2 g1-a7 8. h2-e5 a7-b6 9. e5-b8 b6-f2 10. b4-d6 h6-g5 "
    "11. d6-c7 f2-h4 12. c7-d6 h4-f2 13. d6-h2 f2-h4 14. b8-d6 h4-f2 15. d6-e7 f2-h4 16. e7-a3 h4-e1 "
    "17. h2-e5 e1-f2 18. a3-d6 f2-h4 19. e5-d4 h4-e1 20. d4-b6 e1-a5 21. d6-c7 a5-c3 22. c7-b8 g5-h4 "
    "23. b6-a7 c3-a1 24. a7-b6 a1-g7 25. b6-c5 g7-f6 26. c5-a3 f6-d4 27. a3-c1 d4-f6 28. c1-a3 f6-c3 "
    "29. b8-a7 c3-e5 30. a7-e3 e5-g3 31. a3-e7";
// Men move on plies 20, 41, 62, 83 and 104.
constexpr const char* SixPieces =
    "[FEN \"W:W21,22,K31:BK1,11,12\"] 1. e1-d2 b8-g3 2. d2-e3 g3-d6 3. e3-d2 d6-e7 4. d2-e1 e7-d8 "
    "5. e1-g3 d8-e7 6. g3-e1 e7-d8 7. e1-f2 d8-c7 8. f2-g1 c7-g3 9. g1-a7 g3-b8 10. a7-g1 f6-e5 "
    "11. g1-e3 b8-a7 12. e3-d2 a7-b6 13. d2-e1 b6-a7 14. e1-d2 a7-c5 15. d2-c1 c5-f2 16. c1-d2 f2-a7 "
    "17. d2-e1 a7-c5 18. e1-g3 c5-d6 19. g3-h4 d6-b8 20. h4-d8 b8-d6 21. c3-b4 d6-b8 22. d8-h4 b8-d6 "
    "23. h4-e1 d6-e7 24. e1-h4 e7-d6 25. h4-f2 d6-e7 26. f2-a7 e7-d6 27. a7-f2 d6-e7 28. f2-e3 e7-d8 "
    "29. e3-d2 d8-g5 30. d2-c3 g5-f6 31. c3-d2 e5-d4 32. d2-f4 f6-g5 33. f4-b8 g5-d8 34. b8-d6 d8-f6 "
    "35. d6-g3 f6-h4 36. g3-d6 h4-f2 37. d6-f4 f2-h4 38. f4-d6 h4-f2 39. d6-f8 f2-e3 40. f8-d6 e3-g1 "
    "41. d6-e7 g1-h2 42. b4-a5 h2-f4 43. e7-g5 f4-g3 44. g5-h4 g3-c7 45. h4-d8 c7-h2 46. d8-f6 h2-e5 "
    "47. f6-d8 e5-f4 48. d8-g5 f4-d6 49. g5-c1 d6-f8 50. c1-d2 f8-g7 51. d2-b4 g7-f6 52. b4-d6 d4-c3 "
    "53. d6-h2 f6-e7 54. h2-c7 e7-h4 55. c7-d6 h4-d8 56. d6-g3 d8-g5 57. g3-d6 g5-f6 58. d6-g3 f6-d4 "
    "59. g3-h4 d4-h8 60. h4-d8 h8-e5";

const std::string SevenPieces =
    std::string(SixPieces).replace(std::string(SixPieces).find("W21,22,K31"), 10, "W21,22,29,K31");

GameFile GameOf(const std::string& pdn) {
    const GameFileRead read = ReadPdn(pdn);
    EXPECT_TRUE(read.Ok) << read.Line << ": " << read.Problem;
    return read.Game;
}

TEST(DrawRules, ShortGamesFromSetUpPositions) {
    struct Case {
        const char* what;
        const char* pdn;
        int plies;  // -1: all of them
        EndReason draw;
    };
    const Case cases[] = {
        {"the same position the third time", KingsShuffle, -1, EndReason::Repetition},
        {"its pieces a third time, once with the other side to move", KingsShuffleOtherSide, -1, EndReason::None},
        {"15 moves of each side with kings only", KingsOnly, -1, EndReason::KingsOnly},
        {"a man's move starts the kings' count again", KingsOnlyAfterAManMove, 30, EndReason::None},
        {"15 moves of each side after the man's move", KingsOnlyAfterAManMove, -1, EndReason::KingsOnly},
        {"three kings have not taken a lone king with their 15th move", ThreeKingsFromTheStart, -1,
         EndReason::ThreeKingsAgainstOne},
        {"counted from the capture that left the lone king", ThreeKingsAfterACapture, -1,
         EndReason::ThreeKingsAgainstOne},
        {"five pieces with kings, 30 moves each without change", FivePieces, -1, EndReason::Unchanged30Moves},
        {"a capture starts that count again", FivePiecesAfterACapture, -1, EndReason::Unchanged30Moves},
        {"a crowning starts that count again", FivePiecesAfterACrowning, -1, EndReason::Unchanged30Moves},
        {"six pieces with kings, 60 moves each without change", SixPieces, -1, EndReason::Unchanged60Moves},
        // A white man on a1 that never moves makes it seven pieces.
        {"seven pieces with kings, 60 moves each without change", SevenPieces.c_str(), -1, EndReason::Unchanged60Moves},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameFile game = GameOf(c.pdn);
        const int plies = c.plies < 0 ? static_cast<int>(game.Moves.size()) : c.plies;
        ASSERT_LE(plies, static_cast<int>(game.Moves.size()));
        DrawWatch watch(game.StartPosition);
        for (int ply = 0; ply < plies; ++ply) {
            ASSERT_EQ(watch.Draw(), EndReason::None) << "already after ply " << ply;
            watch.Play(game.Moves[ply]);
        }
        EXPECT_EQ(watch.Draw(), c.draw);
    }
}

TEST(DrawRules, AGamesResultComesFromItsEndTheRulesAndWhatItWasGiven) {
    GameFile drawn = GameOf(KingsShuffle);
    const std::string before = PositionToString();
    EXPECT_EQ(FinalResult(drawn), (GameOutcome{GameEnd::Draw, EndReason::Repetition}));
    EXPECT_EQ(PositionToString(), before) << "the engine's board is left alone";
    EXPECT_EQ(FinalResult(drawn, false), GameOutcome{}) << "without the draw rules the kings play on";

    // A result the players gave stands; a draw the file gives gets the
    // rule's reason when a rule has one.
    drawn.Result = {GameEnd::WhiteWins, EndReason::None};
    EXPECT_EQ(FinalResult(drawn), drawn.Result);
    drawn.Result = {GameEnd::Draw, EndReason::None};
    EXPECT_EQ(FinalResult(drawn), (GameOutcome{GameEnd::Draw, EndReason::Repetition}));
    EXPECT_EQ(FinalResult(drawn, false), drawn.Result);
    // A result the rules gave once is judged afresh.
    drawn.Result = {GameEnd::Draw, EndReason::KingsOnly};
    EXPECT_EQ(FinalResult(drawn, false), GameOutcome{});

    // A side without a move has lost, whatever the game says.
    GameFile lost = GameOf("[FEN \"B:W18:B9\"] 1... b6-c5 2. d4xb6");
    lost.Result = {GameEnd::Draw, EndReason::Agreed};
    EXPECT_EQ(FinalResult(lost), (GameOutcome{GameEnd::WhiteWins, EndReason::NoMove}));
}

}  // namespace

// The search carries the draw rules' counters on move by move
// (search/game_path.h); the game judges them from the record (game/draws.h).
// Random games from endings rich in kings must find the two agreeing on every
// ply, and FillGamePath must hand the search what the game has counted.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"
#include "engine/random.h"
#include "game/draws.h"
#include "search/game_path.h"

using namespace korvel;

namespace {

std::string Pieces(std::initializer_list<const char*> pieces, char side) {
    std::string text(32, '.');
    for (const char* piece : pieces)
        for (int k = 0; k < 32; ++k)
            if (std::string(piece + 1) == SquareNames[PlayableCells[k]]) text[k] = piece[0];
    return text + side;
}

TEST(SearchDrawCounters, AgreeWithTheGameOnRandomEndings) {
    DrawPieceKeys(3);
    const std::string starts[] = {
        Pieces({"Wc1", "We1", "Wg1", "Bb8"}, 'w'),                       // three kings against one
        Pieces({"Wa1", "wc3", "we3", "Bh8", "bb6"}, 'w'),                // five pieces
        Pieces({"Wa1", "Wc1", "Bh8", "bb6"}, 'b'),                       // four pieces
        Pieces({"Wa1", "wc3", "we3", "Bh8", "bb6", "bd6"}, 'w'),         // six pieces
        Pieces({"Wa1", "Wc1", "wg3", "Bh8", "Bf8", "bb6", "bd6"}, 'w'),  // seven pieces
    };
    RandomSource random(11);
    auto moves = std::make_unique<MoveStack>();
    int ruleDraws = 0;
    for (int game = 0; game < 200; ++game) {
        const std::string& start = starts[game % 5];
        Position p;
        SetPosition(p, start);
        DrawWatch watch(start);
        auto path = std::make_unique<GamePath>();
        watch.FillGamePath(*path, true);
        DrawCounters counters = path->Counters;
        for (int ply = 0; ply < 400; ++ply) {
            GenerateLegal(p, *moves, 0);
            const int count = moves->MoveListEnd[0];
            if (count == 0) break;
            // A random move that leaves the opponent nothing to take when
            // there is one: blunders would end the games before the rules.
            int safe[MaxMovesPerPly];
            int safeCount = 0;
            for (int i = 1; i <= count; ++i) {
                MakeMove(p, moves->MoveList[i]);
                GenerateCaptures(p, *moves, 1);
                if (moves->MoveListEnd[1] == MaxMovesPerPly) safe[safeCount++] = i;
                UnmakeMove(p, moves->MoveList[i]);
            }
            const int pick = safeCount > 0 ? safe[random.Below(static_cast<std::uint32_t>(safeCount))]
                                           : 1 + static_cast<int>(random.Below(static_cast<std::uint32_t>(count)));
            const Move m = moves->MoveList[pick];
            const int mover = p.SideToMove;
            const bool king = (p.Board[m.From] & KingBit) != 0;
            MakeMove(p, m);
            watch.Play(m);
            counters = AdvanceDrawCounters(counters, p, mover, king, m.CaptureCount != 0, m.Promotes != 0);
            const EndReason draw = watch.Draw();
            if (draw == EndReason::Repetition) continue;  // may hide another rule
            ASSERT_EQ(DrawnByCounters(counters, p), draw != EndReason::None)
                << start << " game " << game << " ply " << ply << " " << PositionToString(p);
            // Counts stay past their limits, so play goes on.
            if (draw != EndReason::None) ++ruleDraws;
        }
    }
    EXPECT_GT(ruleDraws, 100) << "the random games must reach the rules";
}

TEST(SearchDrawCounters, TheGamePathHoldsThePositionsSinceTheLastIrreversibleMove) {
    DrawPieceKeys(5);
    // A man's move, then four king moves: the four positions before the
    // last one, and the counters, go to the search.
    const std::string start = Pieces({"Wc1", "wg3", "Bf8"}, 'w');
    Position p;
    SetPosition(p, start);
    DrawWatch watch(start);
    auto moves = std::make_unique<MoveStack>();
    std::vector<std::uint64_t> keys;
    const char* line[] = {"g3h4", "f8e7", "c1d2", "e7f8", "d2c1"};
    for (const char* text : line) {
        GenerateLegal(p, *moves, 0);
        bool played = false;
        for (int i = 1; i <= moves->MoveListEnd[0] && !played; ++i) {
            const Move m = moves->MoveList[i];
            if (std::string(SquareNames[m.From]) + SquareNames[m.To] != text) continue;
            keys.push_back(ComputeHashKey(p));
            MakeMove(p, m);
            watch.Play(m);
            played = true;
        }
        ASSERT_TRUE(played) << text;
    }
    auto path = std::make_unique<GamePath>();
    watch.FillGamePath(*path, false);
    EXPECT_FALSE(path->RulesOn);
    ASSERT_EQ(path->Length, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(path->Keys[i], keys[static_cast<std::size_t>(i + 1)]) << i;
    EXPECT_EQ(path->Counters.KingPlies, 4);
    EXPECT_EQ(path->Counters.PliesUnchanged, 5);
    EXPECT_FALSE(path->Counters.LonelyKing);
}

}  // namespace

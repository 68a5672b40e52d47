// Helpers shared by the game file tests, on top of the engine tests' board
// helpers: games played from long texts, random games, comparisons of moves.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "../engine/board_helpers.h"
#include "../test_board.h"
#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/pieces_and_moves.h"
#include "engine/position.h"
#include "files/gamefile.h"
#include "files/record.h"
#include "notation/io.h"
#include "notation/pdn.h"

namespace korvel::test {

// The long text with a '+' for a promotion: everything that tells two moves
// of one position apart.
inline std::string MoveKey(const Move& m) { return MoveToLongText(m) + (m.Promotes ? "+" : ""); }

inline std::vector<std::string> MoveKeys(const std::vector<Move>& moves) {
    std::vector<std::string> keys;
    for (const Move& m : moves) keys.push_back(MoveKey(m));
    return keys;
}

// A game from a start position and the long texts of its moves; fails the
// test when a move is not legal.
inline GameFile GameOf(const std::string& start, std::initializer_list<const char*> longTexts) {
    GameFile game;
    game.StartPosition = start;
    SetPosition(start);
    for (const char* text : longTexts) {
        bool found = false;
        for (const Move& m : LegalMoves(0)) {
            if (MoveToLongText(m) != text) continue;
            game.Moves.push_back(m);
            MakeMove(m);
            found = true;
            break;
        }
        EXPECT_TRUE(found) << "no legal move " << text;
        if (!found) break;
    }
    return game;
}

// A game of random legal moves from start, at most maxPlies long.
inline GameFile RandomGame(std::mt19937& random, const std::string& start, int maxPlies) {
    GameFile game;
    game.StartPosition = start;
    SetPosition(start);
    for (int ply = 0; ply < maxPlies; ++ply) {
        const std::vector<Move> legal = LegalMoves(0);
        if (legal.empty()) break;
        const Move m = legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(random)];
        game.Moves.push_back(m);
        MakeMove(m);
    }
    return game;
}

// Every test starts from fixed keys and the initial position.
class GameFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        DrawPieceKeys(20240501);
        SetStartPosition();
    }
};

}  // namespace korvel::test

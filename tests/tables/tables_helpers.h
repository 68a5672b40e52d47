// Helpers shared by the endgame-table tests: random sparse positions and the
// engine's legal moves as the tables' masks.
#pragma once

#include <random>
#include <set>
#include <string>
#include <tuple>

#include "../test_board.h"
#include "engine/generator.h"
#include "engine/pieces_and_moves.h"
#include "engine/position.h"
#include "tables/squares.h"

namespace korvel::test {

// A valid position string of up to maxPieces pieces, at least one a side;
// kingShare in 0..100 is the chance in percent of a piece being a king.
inline std::string RandomSparsePosition(std::mt19937& random, int minPieces, int maxPieces, int kingShare = 40) {
    std::uniform_int_distribution<int> square(0, 31), percent(0, 99), side(0, 1);
    for (;;) {
        std::string text(32, '.');
        const int pieces = std::uniform_int_distribution<int>(minPieces, maxPieces)(random);
        int white = 0, black = 0;
        for (int placed = 0; placed < pieces;) {
            const int k = square(random);
            if (text[k] != '.') continue;
            const bool isWhite = placed == 0 ? true : placed == 1 ? false : side(random) == 0;
            const bool king = percent(random) < kingShare;
            if (!king && ((isWhite && k < 4) || (!isWhite && k >= 28))) continue;
            text[k] = isWhite ? (king ? 'W' : 'w') : (king ? 'B' : 'b');
            (isWhite ? white : black)++;
            ++placed;
        }
        text += side(random) == 0 ? 'w' : 'b';
        if (white > 0 && black > 0 && CheckPosition(text).Ok()) return text;
    }
}

inline int SquareOfCell(int cell) {
    for (int k = 0; k < 32; ++k)
        if (PlayableCells[k] == cell) return k;
    return -1;
}

// A move as the board shows it: from, to, the captured squares, promotion.
using BoardMove = std::tuple<int, int, tables::SquareMask, bool>;

// The engine's legal moves of the position it holds, as a set.
inline std::set<BoardMove> EngineMoves() {
    GenerateLegal(0);
    std::set<BoardMove> moves;
    for (int i = 1; i <= MoveListEnd[0]; ++i) {
        const Move& m = MoveList[i];
        tables::SquareMask captured = 0;
        for (int c = 0; c < m.CaptureCount; ++c) captured |= tables::Bit(SquareOfCell(m.Captured[c]));
        moves.insert({SquareOfCell(m.From), SquareOfCell(m.To), captured, m.Promotes != 0});
    }
    return moves;
}

}  // namespace korvel::test

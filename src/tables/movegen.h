// The tables' own move generator, for every rule of Russian draughts: men
// move forward and capture in all four directions, kings fly, capturing is
// compulsory with a free choice among the captures, a capture goes on as long
// as it can, a captured piece stays on the board until the capture ends and
// cannot be jumped twice, and a man that reaches the last row during a
// capture goes on capturing as a king.
//
// Why not the engine's generator: it works on the engine's one board, so it
// cannot run on several threads at once, and it expects its padded board and
// move lists set up for each position. The tables' scans run through hundreds
// of millions of positions in index order on every core, decoding each one
// into four 32-bit masks; this generator works on those masks directly, keeps
// nothing between calls and touches no shared state. A test proves both
// generators give the same moves.
#pragma once

#include <cstdint>

#include "tables/squares.h"

namespace korvel::tables {

struct TableMove {
    std::int8_t from = 0, to = 0;
    bool promotes = false;
    SquareMask captured = 0;
};

// Enough for every position of the tables' sizes (a few kings a side); a
// full list drops further moves and says so.
constexpr int MaxTableMoves = 256;

struct TableMoves {
    TableMove moves[MaxTableMoves];
    int count = 0;
    bool overflow = false;
    bool captures = false;

    const TableMove* begin() const { return moves; }
    const TableMove* end() const { return moves + count; }
};

// The legal moves of the side to move: its captures when it has any, else its
// quiet moves.
void GenerateMoves(const Relative& position, TableMoves& out);

// Whether the side to move has a capture.
bool HasCapture(const Relative& position);

// The position after the move, seen by the opponent, who is to move next.
Relative PlayMove(const Relative& position, const TableMove& move);

}  // namespace korvel::tables

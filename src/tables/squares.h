// The 32 squares of the endgame tables and the side-relative position.
//
// Squares are numbered 0..31 in the order of the position string (b8 first,
// g1 last), so that bit k of a 32-bit mask is place k of the string. Turning
// the board half a turn maps square k to 31 - k, which is a bit reversal of
// the mask: the tables store every position from the side to move's point of
// view, as if White were to move, and a position with Black to move is turned
// and its colours swapped.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace korvel::tables {

using SquareMask = std::uint32_t;

constexpr int SquareCount = 32;

constexpr SquareMask Bit(int square) { return SquareMask{1} << square; }

// Row 8 (the mover's last row) holds squares 0..3; row 1 holds 28..31.
constexpr int RowOf(int square) { return 8 - square / 4; }
constexpr int FileOf(int square) { return (square / 4) % 2 == 0 ? 2 * (square % 4) + 1 : 2 * (square % 4); }
constexpr int SquareAt(int file, int row) {
    if (file < 0 || file > 7 || row < 1 || row > 8 || (file + row) % 2 == 0) return -1;
    return (8 - row) * 4 + file / 2;
}

constexpr SquareMask MoversLastRow = 0x0000000Fu;  // where the mover's men become kings
constexpr SquareMask OpponentsLastRow = 0xF0000000u;

// Directions: 0 up-right, 1 up-left, 2 down-left, 3 down-right; "up" is
// towards the mover's last row. The opposite of d is d ^ 2.
constexpr int DirectionCount = 4;
constexpr int Opposite(int direction) { return direction ^ 2; }

// The neighbour of each square in each direction, or -1 off the board.
constexpr std::array<std::array<std::int8_t, DirectionCount>, SquareCount> Neighbours = [] {
    constexpr int fileStep[DirectionCount] = {+1, -1, -1, +1};
    constexpr int rowStep[DirectionCount] = {+1, +1, -1, -1};
    std::array<std::array<std::int8_t, DirectionCount>, SquareCount> table{};
    for (int square = 0; square < SquareCount; ++square)
        for (int d = 0; d < DirectionCount; ++d)
            table[square][d] =
                static_cast<std::int8_t>(SquareAt(FileOf(square) + fileStep[d], RowOf(square) + rowStep[d]));
    return table;
}();

// Squares a1..h8, the long diagonal.
constexpr SquareMask LongDiagonal = [] {
    SquareMask mask = 0;
    for (int i = 0; i < 8; ++i) mask |= Bit(SquareAt(i, i + 1));
    return mask;
}();

constexpr SquareMask Reverse(SquareMask mask) {
    mask = ((mask >> 1) & 0x55555555u) | ((mask & 0x55555555u) << 1);
    mask = ((mask >> 2) & 0x33333333u) | ((mask & 0x33333333u) << 2);
    mask = ((mask >> 4) & 0x0F0F0F0Fu) | ((mask & 0x0F0F0F0Fu) << 4);
    mask = ((mask >> 8) & 0x00FF00FFu) | ((mask & 0x00FF00FFu) << 8);
    return (mask >> 16) | (mask << 16);
}

// A position seen by the side to move, whose men move up.
struct Relative {
    SquareMask ownMen = 0, ownKings = 0, oppMen = 0, oppKings = 0;

    SquareMask Own() const { return ownMen | ownKings; }
    SquareMask Opp() const { return oppMen | oppKings; }
    SquareMask Occupied() const { return Own() | Opp(); }
    bool operator==(const Relative&) const = default;
};

// The same position seen by the other side, as after a move.
constexpr Relative Turned(const Relative& p) {
    return {Reverse(p.oppMen), Reverse(p.oppKings), Reverse(p.ownMen), Reverse(p.ownKings)};
}

// A position as the board shows it.
struct Absolute {
    SquareMask whiteMen = 0, whiteKings = 0, blackMen = 0, blackKings = 0;
    bool whiteToMove = true;
    bool operator==(const Absolute&) const = default;
};

// Black to move: the board turned half a turn and the colours swapped.
constexpr Relative ToRelative(const Absolute& a) {
    if (a.whiteToMove) return {a.whiteMen, a.whiteKings, a.blackMen, a.blackKings};
    return {Reverse(a.blackMen), Reverse(a.blackKings), Reverse(a.whiteMen), Reverse(a.whiteKings)};
}

}  // namespace korvel::tables

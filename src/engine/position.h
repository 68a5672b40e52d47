// The position (board, side to move, piece counts, key), board geometry,
// fixed board tables and the 33-character position string.
//
// The 45-cell board has border cells so that the four diagonal steps are the
// constants -5, -4, +4, +5 and every scan along a diagonal stops at a border
// cell without a bounds test.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/pieces_and_moves.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvel {

// The 32 playable cells, b8 first, g1 last: the order of the position string.
// clang-format off
constexpr std::uint8_t PlayableCells[32] = {
    5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21,
    23, 24, 25, 26, 27, 28, 29, 30, 32, 33, 34, 35, 36, 37, 38, 39};

// The 13 cells around and between the rows that always hold OffBoard.
constexpr std::uint8_t BorderCells[] = {0, 1, 2, 3, 4, 13, 22, 31, 40, 41, 42, 43, 44};

// Square name of every cell; empty for border cells.
constexpr const char* SquareNames[BoardCells] = {
    "",   "",   "",   "",   "",                                    //
    "b8", "d8", "f8", "h8", "a7", "c7", "e7", "g7", "",            //
    "b6", "d6", "f6", "h6", "a5", "c5", "e5", "g5", "",            //
    "b4", "d4", "f4", "h4", "a3", "c3", "e3", "g3", "",            //
    "b2", "d2", "f2", "h2", "a1", "c1", "e1", "g1",                //
    "",   "",   "",   "",   ""};

// For each file a..h its four playable cells, from the row nearest row 8.
constexpr std::uint8_t FileCells[8][4] = {
    {9, 18, 27, 36}, {5, 14, 23, 32}, {10, 19, 28, 37}, {6, 15, 24, 33},
    {11, 20, 29, 38}, {7, 16, 25, 34}, {12, 21, 30, 39}, {8, 17, 26, 35}};

// Square number 1..64 counted row by row from a8; 0 for cells that are not
// squares of the 8x8 board.
constexpr std::uint8_t SquareNumbers[BoardCells] = {
    0,  0,  0,  0,  0,                       //
    2,  4,  6,  8,  9,  11, 13, 15, 0,       //
    18, 20, 22, 24, 25, 27, 29, 31, 0,       //
    34, 36, 38, 40, 41, 43, 45, 47, 0,       //
    50, 52, 54, 56, 57, 59, 61, 63,          //
    0,  0,  0,  0,  0};
// clang-format on

constexpr const char* InitialPosition = "bbbbbbbbbbbb........wwwwwwwwwwwww";
constexpr int PositionStringLength = 33;

// One position. Plain data, cheap to copy (a search copies the root into its
// own Worker); everything that reads or changes a position takes one.
struct Position {
    alignas(16) std::uint8_t Board[BoardStorage];
    std::uint8_t SideToMove;  // 0 White, 1 Black
    std::uint8_t WhiteCount;
    std::uint8_t BlackCount;
    std::uint64_t HashKey;

    // The move generator's working state while one of its calls runs
    // (engine/generator.cpp); meaningless between calls. It sits here, next
    // to the board, so that the generator's recursion reaches both through
    // one pointer.
    struct GeneratorScratch {
        Move* Last;                // last record written
        std::uint8_t EnemyMask;    // colour bit of the opponent's pieces
        std::int8_t LastRowFirst;  // promotion row of the side to move
        std::int8_t LastRowLast;
    } Scratch;
};

// True for the 32 cells that are squares of the board.
constexpr bool IsPlayableCell(int cell) { return cell >= 5 && cell <= 39 && cell != 13 && cell != 22 && cell != 31; }

// Bit x of a mask stands for cell x. Border cells are in no mask, so shifted
// masks need no edge handling, just like the board scans.
struct BoardMasks {
    std::uint64_t empty, white, black, kings;
    friend bool operator==(const BoardMasks&, const BoardMasks&) = default;
};

inline constexpr std::uint64_t CellBits = (std::uint64_t{1} << BoardCells) - 1;

inline BoardMasks ReadMasks(const Position& position) {
    const std::uint8_t* Board = position.Board;
    BoardMasks masks;
#if defined(__SSE2__)
    std::uint64_t bits[4] = {0, 0, 0, 0};
    const __m128i zero = _mm_setzero_si128();
    for (int block = 0; block < 3; ++block) {
        const __m128i cells = _mm_load_si128(reinterpret_cast<const __m128i*>(Board) + block);
        const int shift = block * 16;
        bits[0] |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(cells, zero)))) << shift;
        // Move each piece bit into the sign bit of its byte.
        bits[1] |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_slli_epi16(cells, 7)))) << shift;
        bits[2] |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_slli_epi16(cells, 6)))) << shift;
        bits[3] |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_slli_epi16(cells, 5)))) << shift;
    }
    // OffBoard (128) has none of the piece bits, so only the padding needs
    // clearing from the empty mask.
    masks.empty = bits[0] & CellBits;
    masks.white = bits[1];
    masks.black = bits[2];
    masks.kings = bits[3];
#else
    masks = {0, 0, 0, 0};
    for (int x = 5; x <= 39; ++x) {
        const std::uint64_t bit = std::uint64_t{1} << x;
        const std::uint8_t piece = Board[x];
        if (piece == Empty) masks.empty |= bit;
        if (piece & WhiteBit) masks.white |= bit;
        if (piece & BlackBit) masks.black |= bit;
        if (piece & KingBit) masks.kings |= bit;
    }
#endif
    return masks;
}

// The pieces of each side standing on the board, counted afresh. WhiteCount
// and BlackCount, kept up to date move by move, must always agree with it.
struct PieceCounts {
    int White;
    int Black;
    bool operator==(const PieceCounts&) const = default;
};
PieceCounts CountPiecesOnBoard(const Position& position);

// What can be wrong with a position text. A window words each in its own
// language; Detail holds the square or the number the words need.
enum class PositionFault : std::uint8_t {
    None,
    Length,             // Detail: the text's length
    Letter,             // Detail: the 1-based place of the character
    WhiteManOnLastRow,  // Detail: the square, b8..h8
    BlackManOnLastRow,  // Detail: the square, a1..g1
    SideToMove,
    TooManyWhite,  // Detail: the number of white pieces
    TooManyBlack,
    NoPieces,  // the board is empty
    // Only a set-up position is refused for these (engine/setup.h).
    WhiteHasNoMove,
    BlackHasNoMove,
    TooManyMoves,  // Detail: the number of legal moves
};

struct PositionCheck {
    PositionFault Fault = PositionFault::None;
    std::string Detail;
    std::string Problem;  // one line in English; empty when all is well

    bool Ok() const { return Fault == PositionFault::None; }
};

// Whether the text stands for a position the engine can play from: 32
// squares from b8 to g1, each one of . w b W B, no man on its own last row, at
// most 12 pieces a side and at least one piece on the board, then w or b for
// the side to move. The first fault in reading order is the one named. Every position that comes from outside the
// program passes through here before SetPosition.
PositionCheck CheckPosition(std::string_view text);
// The Problem of CheckPosition: empty, or one line for whoever supplied the
// text.
std::string CheckPositionText(std::string_view text);

// Replaces the whole position. Lenient by design, for the program's own
// strings: unknown letters leave a cell empty and anything but 'w' in place
// 33 means Black to move. A text shorter than 33 characters is read as if
// padded with '.' (and Black to move).
void SetPosition(Position& position, std::string_view text);
void SetStartPosition(Position& position);
std::string PositionToString(const Position& position);

}  // namespace korvel

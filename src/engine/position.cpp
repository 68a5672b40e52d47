#include "engine/position.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/keys.h"

namespace korvel {

namespace {

constexpr int MaxPiecesPerSide = 12;

// One character of a text as a message shows it: in quotes, and as a code
// when it does not print.
std::string QuotedCharacter(char c) {
    const unsigned char code = static_cast<unsigned char>(c);
    char text[16];
    if (code >= 0x20 && code < 0x7f)
        std::snprintf(text, sizeof text, "\"%c\"", c);
    else
        std::snprintf(text, sizeof text, "\"\\x%02X\"", code);
    return text;
}

}  // namespace

PieceCounts CountPiecesOnBoard(const Position& position) {
    const std::uint8_t* Board = position.Board;
    PieceCounts counts{0, 0};
    for (std::uint8_t cell : PlayableCells) {
        if (Board[cell] & WhiteBit) ++counts.White;
        if (Board[cell] & BlackBit) ++counts.Black;
    }
    return counts;
}

PositionCheck CheckPosition(std::string_view text) {
    auto fault = [](PositionFault code, std::string detail, std::string problem) {
        return PositionCheck{code, std::move(detail), std::move(problem)};
    };
    if (text.size() != PositionStringLength)
        return fault(PositionFault::Length, std::to_string(text.size()),
                     "a position has 33 characters, this one " + std::to_string(text.size()));
    int white = 0, black = 0;
    for (int k = 0; k < 32; ++k) {
        const char c = text[k];
        if (c == '.') continue;
        if (c == 'w' || c == 'W')
            ++white;
        else if (c == 'b' || c == 'B')
            ++black;
        else
            return fault(PositionFault::Letter, std::to_string(k + 1),
                         "character " + std::to_string(k + 1) + " of the position is " + QuotedCharacter(c) +
                             "; a square is one of . w b W B");
        // Places 0..3 are row 8, White's last row; places 28..31 are row 1.
        const char* square = SquareNames[PlayableCells[k]];
        if (c == 'w' && k < 4)
            return fault(PositionFault::WhiteManOnLastRow, square,
                         std::string("a white man stands on ") + square + ", White's last row");
        if (c == 'b' && k >= 28)
            return fault(PositionFault::BlackManOnLastRow, square,
                         std::string("a black man stands on ") + square + ", Black's last row");
    }
    if (text[32] != 'w' && text[32] != 'b')
        return fault(PositionFault::SideToMove, "", "the side to move (character 33 of the position) must be w or b");
    if (white > MaxPiecesPerSide)
        return fault(PositionFault::TooManyWhite, std::to_string(white),
                     "White has " + std::to_string(white) + " pieces; a side has at most 12");
    if (black > MaxPiecesPerSide)
        return fault(PositionFault::TooManyBlack, std::to_string(black),
                     "Black has " + std::to_string(black) + " pieces; a side has at most 12");
    // Nobody could ever have moved to it, and nothing can be played or
    // scored from it.
    if (white == 0 && black == 0)
        return fault(PositionFault::NoPieces, "", "the board is empty; a position needs a piece");
    return {};
}

std::string CheckPositionText(std::string_view text) { return CheckPosition(text).Problem; }

void SetPosition(Position& position, std::string_view text) {
    std::uint8_t* Board = position.Board;
    std::uint8_t& WhiteCount = position.WhiteCount;
    std::uint8_t& BlackCount = position.BlackCount;
    WhiteCount = 0;
    BlackCount = 0;
    std::memset(Board, Empty, BoardStorage);
    for (std::uint8_t cell : BorderCells) Board[cell] = OffBoard;

    for (int k = 0; k < 32; ++k) {
        const char letter = k < static_cast<int>(text.size()) ? text[k] : '.';
        std::uint8_t& cell = Board[PlayableCells[k]];
        switch (letter) {
            case 'w':
                cell = WhiteMan;
                ++WhiteCount;
                break;
            case 'W':
                cell = WhiteKing;
                ++WhiteCount;
                break;
            case 'b':
                cell = BlackMan;
                ++BlackCount;
                break;
            case 'B':
                cell = BlackKing;
                ++BlackCount;
                break;
            default: break;
        }
    }
    position.SideToMove = text.size() > 32 && text[32] == 'w' ? 0 : 1;
    position.HashKey = ComputeHashKey(position);
}

void SetStartPosition(Position& position) { SetPosition(position, InitialPosition); }

std::string PositionToString(const Position& position) {
    const std::uint8_t* Board = position.Board;
    std::string text;
    text.reserve(PositionStringLength);
    for (std::uint8_t cell : PlayableCells) {
        switch (Board[cell]) {
            case WhiteMan: text += 'w'; break;
            case BlackMan: text += 'b'; break;
            case WhiteKing: text += 'W'; break;
            case BlackKing: text += 'B'; break;
            default: text += '.'; break;
        }
    }
    text += position.SideToMove == 0 ? 'w' : 'b';
    return text;
}

}  // namespace korvel

// Helpers shared by the engine tests: positions from square names, move
// lists as texts, and byte snapshots of the position.
#pragma once

#include <array>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/generator.h"
#include "engine/pieces_and_moves.h"
#include "engine/position.h"
#include "notation/io.h"

namespace korvel::test {

// A test name from a case description: letters and digits kept, the rest '_'.
inline std::string CaseName(const char* description) {
    std::string name;
    for (const char* p = description; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// One piece for PositionOf: a square name and its position-string letter.
struct Piece {
    const char* square;
    char letter;
};

// The number of legal moves of a position read, not played on.
inline int LegalMoveCount(Position position) { return CountLegalMoves(position); }

// Cell of a square name such as "c3"; -1 for anything else.
inline int CellOf(std::string_view name) {
    for (int cell = 0; cell < BoardCells; ++cell)
        if (!name.empty() && name == SquareNames[cell]) return cell;
    return -1;
}

// A position string holding exactly the given pieces; side is 'w' or 'b'.
inline std::string PositionOf(std::initializer_list<Piece> pieces, char side) {
    std::string text(32, '.');
    text += side;
    for (const Piece& piece : pieces) {
        const int cell = CellOf(piece.square);
        for (int k = 0; k < 32; ++k)
            if (PlayableCells[k] == cell) text[k] = piece.letter;
    }
    return text;
}

// A move record from square names: from, to and the captured squares in
// jumping order.
inline Move MoveOf(const char* from, const char* to, std::initializer_list<const char*> captured = {}) {
    Move m{};
    m.From = static_cast<std::uint8_t>(CellOf(from));
    m.To = static_cast<std::uint8_t>(CellOf(to));
    for (const char* square : captured) m.Captured[m.CaptureCount++] = static_cast<std::uint8_t>(CellOf(square));
    return m;
}

inline std::vector<std::string> LongTexts(const std::vector<Move>& moves) {
    std::vector<std::string> texts;
    for (const Move& m : moves) texts.push_back(MoveToLongText(m));
    return texts;
}

// Long texts with a '+' after every move that promotes: with the captured
// squares in the text this pins down everything but the piece codes.
inline std::vector<std::string> MarkedTexts(const std::vector<Move>& moves) {
    std::vector<std::string> texts;
    for (const Move& m : moves) texts.push_back(MoveToLongText(m) + (m.Promotes ? "+" : ""));
    return texts;
}

// A random position within the limits of the data model: up to 12 pieces a
// side, few enough kings that no side has more than 100 moves, and no man on
// its own last row.
inline std::string RandomPosition(std::mt19937& random) {
    std::string text(32, '.');
    auto place = [&](char man, char king, int lastRowFirst) {
        const int pieces = std::uniform_int_distribution<int>(1, 12)(random);
        int kings = 0;
        for (int placed = 0; placed < pieces;) {
            const int k = std::uniform_int_distribution<int>(0, 31)(random);
            if (text[k] != '.') continue;
            const bool asKing = kings < 4 && std::uniform_int_distribution<int>(0, 4)(random) == 0;
            if (!asKing && k >= lastRowFirst && k < lastRowFirst + 4) continue;
            text[k] = asKing ? king : man;
            kings += asKing;
            ++placed;
        }
    };
    place('w', 'W', 0);
    place('b', 'B', 28);
    text += std::uniform_int_distribution<int>(0, 1)(random) == 0 ? 'w' : 'b';
    return text;
}

// The position turned half round with the colours and the side to move
// swapped: the same game seen from the other side.
inline std::string Mirrored(const std::string& position) {
    std::string mirrored(33, '.');
    const auto swap = [](char c) {
        switch (c) {
            case 'w': return 'b';
            case 'b': return 'w';
            case 'W': return 'B';
            case 'B': return 'W';
            default: return c;
        }
    };
    for (int k = 0; k < 32; ++k) mirrored[31 - k] = swap(position[k]);
    mirrored[32] = position[32] == 'w' ? 'b' : 'w';
    return mirrored;
}

}  // namespace korvel::test

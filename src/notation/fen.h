// FEN, the PDN way of writing one position: "W:Wc3,e3,Kh6:Bb8,d8" is White to
// move, white men on c3 and e3 and a king on h6, black men on b8 and d8.
//
// Written with square names, as other programs expect in a Russian draughts
// (GameType 25) file; read with names or with the numbers 1..32 counted from
// b8 in the order of the position string, as files in the wild hold both.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvel {

// What can be wrong with a FEN. A window words each in its own language;
// Detail holds the piece of text the words need.
enum class FenFault : std::uint8_t {
    None,
    SideToMove,  // the text does not begin with W or B
    Square,      // Detail: an item that is not a square
    Range,       // Detail: a range of numbers that runs backwards
    Twice,       // Detail: the square named twice
    NoSquares,   // neither a W nor a B list of squares: the text is no FEN
};

struct FenRead {
    FenFault Fault = FenFault::None;
    std::string Position;  // the 33-character position string when Ok
    std::string Detail;
    std::string Problem;  // one line in English; empty when Ok

    bool Ok() const { return Fault == FenFault::None; }
};

// Reads a FEN: the side to move, then a colon and W or B with that side's
// squares, in either order; K before a king; squares by name (c3, C3) or
// number, numbers also as ranges (21-32); blanks and line breaks anywhere, a
// full stop at the end, fields other than W and B (a move counter) ignored;
// but a text without a W or a B field is no FEN.
// A whole [FEN "..."] tag is read as its value. Says nothing about whether
// the position can be played: that is CheckPosition's.
FenRead ReadFen(std::string_view text);

// The FEN of a position string: the side to move, then White's squares and
// Black's, each in the order of the position string (b8 first).
std::string FenOfPosition(std::string_view position);

}  // namespace korvel

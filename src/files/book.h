// The opening book: lines of openings read from "fly.dat", one of which a
// new game may be started from.
//
// A line is a run of tokens separated by spaces, played from the initial
// position. The first token that is "." or has three or four characters fixes
// the notation of the whole line:
//   cell notation ("." or four characters): "c3d4" relocates the piece on c3
//     to d4 without any check, "." passes the move to the other side;
//   compact notation (three characters): "cd4" is the legal move from file c
//     to d4, "c:d4" (four or more characters) the same with one ignored
//     character, usually a capture.
// Square names and file letters are read without regard to case.
//
// Only a regular file is read as a book: a pipe, device or folder is refused
// at once. At most BookLines lines of at most MaxBookLineLength characters
// are read, so no more than about 1.9 MB of any file is ever read, and a
// line is played in time linear in its length.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/generator.h"
#include "engine/position.h"
#include "engine/random.h"

namespace korvel {

// The book's file name in the data folder.
inline constexpr const char* BookFile = "fly.dat";

constexpr int BookLines = 461;
// A line of an opening is a few dozen tokens; a longer line is no book line.
constexpr std::size_t MaxBookLineLength = 4096;

// Entry i holds line i of the book file; the empty text where the file
// supplied none.
using OpeningBook = std::array<std::string, BookLines>;

struct BookReadResult {
    bool ok = true;
    std::string error;  // what went wrong, naming the file, when !ok
};

// Reads the first BookLines lines of the file at path into book (a trailing
// carriage return is dropped, so files with either line end read alike).
// Lines read before a failure are kept; the rest stay empty. A line longer
// than MaxBookLineLength is such a failure.
BookReadResult ReadBook(const std::string& path, OpeningBook& book);

// Why a book line stopped before its end.
enum class BookFault {
    None,
    UnknownSquare,       // a square name that matches no square
    ImpossiblePosition,  // a relocation leaving a man on its own last row
};

struct BookPlayResult {
    bool ok = true;
    BookFault fault = BookFault::None;
    std::string badToken;  // the token the line stopped before
    int tokensPlayed = 0;  // tokens that made a move or a pass
    // Tokens that made nothing: ahead of the notation, too short, with no
    // file letter, or matching no legal move. A sound book line has none.
    int tokensPassedOver = 0;
};

// Plays one book line on board from the position that stands there (moves
// holds its move lists meanwhile), then sets its HashKey, WhiteCount and
// BlackCount for the position reached. A square
// name that matches no square, or a cell-notation move that would leave a
// position the game cannot hold (a man on its own last row, which would have
// been crowned), stops the line before that token (ok = false): the position
// reached so far stands.
BookPlayResult PlayBookLine(Position& board, MoveStack& moves, const std::string& line);

// Plays a line of book drawn from random; expects the initial position on
// board. lineIndex receives the index drawn.
BookPlayResult PlayRandomOpening(Position& board, MoveStack& moves, const OpeningBook& book, RandomSource& random,
                                 int* lineIndex = nullptr);

}  // namespace korvel

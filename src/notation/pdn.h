// PDN, the exchange format of the draughts world, for Russian draughts
// (GameType 25): a game of a PDN text, and the PDN text of a game.
//
// The reader checks every move against the legal moves of its position and
// either returns the whole game or names the line and the problem. Reader and
// writer walk the game on a board of their own (notation/gamecheck.h): they never
// touch the program's board, and may run on several threads at once.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pieces_and_moves.h"
#include "engine/position.h"
#include "notation/gamedata.h"

namespace korvel {

// The first game of a PDN text. Squares algebraic (c3) or numbered 1..32 from
// b8; separators '-', 'x', ':'; a capture written with its first and last
// square, or with the squares it lands on between. A text that names every
// landing of a capture's route (a man's landings and a king's turns; none for
// a single jump) stands for that capture. Otherwise the moves it fits in part
// count: the first is taken when they all lead to one position, and the move
// is refused as ambiguous when they do not. The result the movetext ends with
// (else the Result tag) goes to Result.End; PDN gives no reason. A UTF-16
// text (IsUtf16Text, codepage.h) is one game refused as a whole: line 0,
// Problem Utf16Refusal.
GameFileRead ReadPdn(std::string_view text);

// One game of a PDN text that may hold many, from byte start (on line `line`)
// to where the next game begins: the tags after its moves, or its result. Read
// and checked as ReadPdn does, or only passed over when check is false.
struct PdnPart {
    bool Found = false;  // false: nothing from start on but blanks and comments
    // A result alone, without tags or moves: no game, and neither read nor
    // checked (Read stays empty).
    bool Empty = false;
    GameFileRead Read;         // when checked: the game, or its first fault (lines of the whole text)
    std::vector<PdnTag> Tags;  // as far as they were read, also from a game with a fault
    int Plies = 0;             // the plies read before any fault
    std::size_t End = 0;
    int EndLine = 1;
};
PdnPart ReadPdnPart(std::string_view text, std::size_t start, int line, bool check);

// Tags a PDN file gets from the caller; Result, GameType and FEN are the
// writer's. Texts are written as given (UTF-8).
struct PdnHeader {
    std::string Event = "?";
    std::string Site = "?";
    std::string Date = "????.??.??";
    std::string Round = "?";
    std::string White = "?";
    std::string Black = "?";
    // The computer's playing level ("1".."10"), written as a Level tag;
    // empty: no tag (full strength, or nobody is the computer).
    std::string Level;
    // The time control the game was played under, written as a TimeControl
    // tag ("300+5": seconds, and seconds added a move); empty: no tag.
    std::string TimeControl;
};

// Tags for a game played here: Event "Korvel game", the date of now, the
// player's name (UTF-8, "?" when empty) on the side or sides the user played
// and "Korvel" on the computer's, and the computer's level (search/levels.h)
// when it plays at one.
PdnHeader PdnHeaderFor(const std::string& playerName, std::uint8_t computerSide, std::time_t now, int level = 0);

// The level a Level tag of the game names (search/levels.h), or -1 when the
// game has no such tag or it names none.
int PdnLevel(const GameFile& game);

// The PDN text of a game: seven-tag roster, GameType 25, FEN when the game
// does not start from the initial position, moves in algebraic notation, the
// result as PdnResult gives it, CRLF line ends. Throws std::invalid_argument
// when the game holds a start position or a move that is not legal.
std::string PdnText(const GameFile& game, const PdnHeader& header);
// The same with more tags after the writer's own, in their order; a tag of a
// name the writer writes itself (the roster, Result, GameType, FEN, Level,
// and TimeControl when the header gives one), an Encoding tag (the text is
// UTF-8) or one that is no tag name is left out.
std::string PdnText(const GameFile& game, const PdnHeader& header, const std::vector<PdnTag>& moreTags);

// "1-0" or "0-1" when the side to move at the end has no legal move, else the
// game's Result ("1-0", "0-1", "1/2-1/2"), or "*" when it has none.
std::string PdnResult(const GameFile& game);

// The PDN text of a legal move of position: c3-d4, c3xe5, or with every
// landing square (c3xe5xc7xa5) when another capture between the same squares
// takes other pieces.
std::string PdnMoveText(const Position& position, const Move& m);

}  // namespace korvel

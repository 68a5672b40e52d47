// Positions and moves as the Hub protocol writes them for Russian draughts.
//
// Squares are numbered 1..32 as in GameType 25 PDN: 1 is b8, 4 is h8, 5 is
// a7, 32 is g1 (the order of the engine's position string). A position is W or
// B for the side to move, then one letter per square (w b W B e). A quiet move
// is "from-to"; a capture is "fromxto" followed by "xN" for every piece it
// takes, in any order, with no blanks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pieces_and_moves.h"

namespace korvel::hub {

// The engine's 33-character position string for a Hub position, or nothing
// when the text is not 33 characters of that form. Whether the position can be
// played from is for CheckPosition to say.
std::optional<std::string> PositionFromHub(std::string_view hub);
std::string PositionToHub(std::string_view position);

// How a client numbers the squares of its moves. Positions are always
// written from b8; pydraughts 0.6 numbers the squares of Russian moves from
// a1 instead (a1 c1 e1 g1 are 1 to 4, b8 is 29), and a session can be told
// so (`set-param name=squares value=a1`).
enum class MoveSquares : unsigned char { FromB8, FromA1 };

std::string MoveToHub(const Move& m, MoveSquares squares = MoveSquares::FromB8);

// The legal move a text stands for, or why there is none.
struct HubMoveMatch {
    const Move* Matched = nullptr;
    std::string Problem;  // when Move is nullptr: "is not a legal move", ...
};

// The legal move the text stands for: the one with that start and end and
// exactly those captured pieces. Routes that take the same pieces between
// the same squares and crown alike leave the same position, so they are one
// move (the first route stands for it). A capture written without its
// captured pieces stands for the only such move between those squares;
// where there are several, the text is ambiguous.
HubMoveMatch MatchHubMove(std::string_view text, const std::vector<Move>& legal,
                          MoveSquares squares = MoveSquares::FromB8);
// The same, nullptr when no legal move fits.
const Move* FindHubMove(std::string_view text, const std::vector<Move>& legal);

}  // namespace korvel::hub

// PDN texts that hold many games: what each game is (for choosing one), a
// chosen game read in full, and a text with one more game at its end.
//
// A game ends where the tags of the next one begin after its moves, or with
// its result; a game with a fault ends there too, so one bad game hides none
// of the others. Games are counted from 0 in the order of the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "notation/gamedata.h"

namespace korvel {

// One game of a PDN text as a list of games shows it.
struct PdnGameInfo {
    // The values of its tags as written (UTF-8 as Korvel writes them); empty
    // when a tag is missing.
    std::string Event, Date, White, Black, Result;
    int Plies = 0;  // every ply of a game that reads; those before the fault otherwise
    int Moves = 0;  // the number of its last move: "1. c3-d4 f6-e5 2. g3-h4" has 2
    // Whether it can be opened; otherwise the line and the problem that
    // opening it would name.
    bool Ok = false;
    int ProblemLine = 0;
    std::string Problem;
};

// Every game of the text, each read and checked in full. Empty when the text
// holds no game at all. A result standing alone, without tags or moves, is no
// game and is not listed (nor counted by ReadPdnGame).
std::vector<PdnGameInfo> ListPdnGames(std::string_view text);

// Every game of the text, read and checked in full, in the order of the list.
std::vector<GameFileRead> ReadPdnGames(std::string_view text);

// Game number index of the text, as ReadPdn reads a first game; fault lines
// are those of the whole text. The games before it are passed over unchecked.
GameFileRead ReadPdnGame(std::string_view text, std::size_t index);

// The text of a PDN file with gameText added at its end: the old bytes as they
// were, then a blank line, then the new game. An old text of nothing but
// blanks gives the new game alone.
std::string PdnTextWithGameAppended(std::string_view old, std::string_view gameText);

}  // namespace korvel

// The named openings of Russian draughts («Городская партия», «Кол», …): a
// table built into the program (src/notation/generated/openings.txt, with
// the public source of every line), and the opening of a game.
//
// A game's opening is the longest line of the table whose last position the
// game reaches, by any order of moves: openings are positions, and a game
// that transposes into one has that opening. A game that reaches none has no
// name, which is no fault.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pieces_and_moves.h"
#include "notation/gamedata.h"

namespace korvel {

struct OpeningName {
    std::string Russian;  // as the Russian literature names it
    std::string English;  // the English name, or the Russian one transliterated with its meaning
    int Plies = 0;        // the length of the line that named it
};

// The name a player reads in the program's language.
inline const std::string& OpeningNameIn(const OpeningName& name, bool russian) {
    return russian ? name.Russian : name.English;
}

// The PDN tag that names a game's opening. Its value is the Russian name,
// as the PDN databases of Russian draughts write it, whatever the
// program's language.
inline constexpr const char* OpeningTag = "Opening";

// The opening of the game from start (a position string) with moves, as far
// as they are legal; none when it reaches no line's last position.
std::optional<OpeningName> GameOpening(std::string_view start, const std::vector<Move>& moves);
std::optional<OpeningName> GameOpening(const GameFile& game);

// For each position string, the longest line of the table that ends there;
// none where no line ends. Many at once, so that the table is read once.
std::vector<std::optional<OpeningName>> OpeningsEndingAt(const std::vector<std::string>& positions);

// A table's text read as the built-in one is: its lines, and a message for
// each line that is not "Russian | English | moves" with moves legal from
// the initial position, each naming its line number.
struct OpeningTableCheck {
    int Lines = 0;
    std::vector<std::string> Problems;
};
OpeningTableCheck CheckOpeningTable(std::string_view text);
// The built-in table, checked.
OpeningTableCheck CheckBuiltInOpenings();

}  // namespace korvel

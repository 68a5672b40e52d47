// What the endgame tables say of a position, as the player reads it: in a
// search's report row when the position searched lies within them, and for
// a position being set up.
//
// Players count moves, not plies: a win "in N" is N moves of the side to
// move, the last one ending the game; a loss "in N" leaves the side to move
// N moves before it has none (0: it has none now). The plies stay beside
// them for whoever compares with `korvel-engine probe`, which gives plies.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "search/think.h"
#include "tables/values.h"

namespace korvel::tables {
class TableSet;
}

namespace korvel {

struct TableVerdict {
    tables::Verdict Verdict = tables::Verdict::Draw;
    int Plies = 0;  // to the end under best play; 0 for a draw

    // The side to move's moves to the end, as a player counts them.
    int Moves() const { return (Plies + 1) / 2; }
    bool operator==(const TableVerdict&) const = default;
};

// The verdict a report row shows: a won or lost score at its distance
// (whether the tables or the search found it), a draw when the root lies
// within the tables and scores 0; nothing for a score of the evaluation.
std::optional<TableVerdict> VerdictOfReport(const SearchReport& report);

// The tables' verdict on a position string (side to move as given) that
// starts a game: with the draw rules on, a win the rules would end before it
// can be played out is a draw (search/game_path.h). Nothing without tables,
// for a position outside them or one that is not valid.
std::optional<TableVerdict> VerdictOfPosition(const tables::TableSet* tables, const std::string& position,
                                              bool drawRules);

// Where the program looks for its tables: tables/ in dataFolder (the
// program's data) first, then the usual folders (tables/folders.h), then the
// build tree's own when the program runs from there.
std::vector<std::filesystem::path> ProgramTableFolders(const std::string& dataFolder);

}  // namespace korvel

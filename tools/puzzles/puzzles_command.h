// korvel-engine puzzles: puzzles mined from played games and proved by the
// engine (mine), and a puzzle file proved again (check).
#pragma once

#include <string_view>
#include <vector>

namespace korvel::tables {
class TableSet;
}

namespace korvel::puzzles {

// The help text's lines for the command.
extern const char* const PuzzlesHelp;

// Runs "puzzles mine IN... OUT [options]" or "puzzles check FILE [options]"
// (args[0] is "puzzles"; the tables option is taken out before). Returns the
// exit status: 0 done (every puzzle proved, for check), 1 when check refused
// a puzzle (each named on standard error), 2 after a refusal of the command,
// one line on standard error.
int RunPuzzlesCommand(const std::vector<std::string_view>& args, const tables::TableSet* tableSet);

}  // namespace korvel::puzzles

// korvel-engine analyse: every game of a PDN file analysed and written
// again with its analysis, as the window writes one.
#pragma once

#include <string_view>
#include <vector>

namespace korvel::tables {
class TableSet;
}

namespace korvel {

// The help text's lines for the command.
extern const char* const AnalyseHelp;

// Runs "analyse IN OUT [--time MS | --depth N] [--threads N] [--force]"
// (args[0] is "analyse"; the tables option is taken out before). Returns the
// exit status: 0 when OUT holds every game of IN, 2 after a refusal, which is
// one line on standard error; OUT is then as it was.
int RunAnalyseCommand(const std::vector<std::string_view>& args, const tables::TableSet* tableSet);

}  // namespace korvel

// korvel-engine convert: a game file written again in the format of another
// name, never at the cost of a file that was there.
#pragma once

#include <string_view>
#include <vector>

namespace korvel {

// The help text's lines for the command.
extern const char* const ConvertHelp;

// Runs "convert [--force] [--game N] IN OUT" (args[0] is "convert"). Returns
// the exit status: 0 when OUT holds the converted games, 2 after a refusal,
// which is one line on standard error.
int RunConvertCommand(const std::vector<std::string_view>& args);

}  // namespace korvel

// korvel-engine convert: a game file written again in the format of another
// name, never at the cost of a file that was there.
#pragma once

#include <string_view>
#include <vector>

namespace korvel {

// The help text's lines for the command.
extern const char* const ConvertHelp;

// Runs "convert [--force] [--game N] [--skip-bad] IN OUT" (args[0] is
// "convert"). Returns the exit status: 0 when OUT holds the converted games
// whole; 3 when OUT is written but lacks what the lines on standard error
// name (the result and tags a .kvg file cannot keep, bytes of IN that are no
// character, the bad games --skip-bad left out); 2 after a refusal, which is
// one line on standard error, and OUT is not written.
int RunConvertCommand(const std::vector<std::string_view>& args);

}  // namespace korvel

// korvel-engine probe: the endgame tables' verdict on a position.
#pragma once

#include <string_view>
#include <vector>

namespace korvel {

// args[0] is "probe", the position a position string or a FEN
// (position_argument.h). Prints "result win|draw|loss" and "plies N"; a bad
// position, one outside the tables or no tables give a message on standard
// error and exit status 2.
int RunProbe(const std::vector<std::string_view>& args);

}  // namespace korvel

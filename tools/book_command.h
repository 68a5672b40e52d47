// korvel-engine book: growing the engine's own book and looking into it.
#pragma once

#include <string_view>
#include <vector>

namespace korvel {

// The lines of korvel-engine --help for the book commands.
extern const char* const BookHelp;

// args[0] is "book". Errors go to standard error, with exit status 2.
int RunBookCommand(const std::vector<std::string_view>& args);

}  // namespace korvel

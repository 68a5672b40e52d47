// `korvel-engine match`: two engine configurations play each other from the
// book's openings with both colours, and the result is given as a score and
// an Elo difference with its 95 % interval.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvel::tables {
class TableSet;
}

namespace korvel::match {

// args[0] is "match". Throws std::invalid_argument with a message for the
// user on a bad argument or a --pdn file it may not write to; returns the
// exit status otherwise: 1 when a game could not be written, which stops the
// match. Both sides probe tables (nullptr: none) unless a side is given
// tables=off.
int RunMatchCommand(const std::vector<std::string_view>& args, const char* executable,
                    const tables::TableSet* tables = nullptr);

// The opening book beside the data the program uses: the current folder's,
// the source tree's data folder, or the installed one next to the
// executable. Throws std::invalid_argument when there is none.
std::string FindBook(const char* executable);

// Every distinct position the book's lines lead to, in the book's order, that
// the side to move can play from. Throws std::invalid_argument when the book
// cannot be read or holds none.
std::vector<std::string> BookOpenings(const std::string& path);

}  // namespace korvel::match

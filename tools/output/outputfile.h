// A tool's output file, written whole or not at all, never at the cost of a
// file the user has.
//
// A name that something has already is written over only when the user asks
// for it (--force), and even then not when that would do something else than
// replace one plain file: the input itself, the target of a symbolic link,
// a file with other names (hard links) that would keep the old text, a file
// kept read-only, a folder, device or pipe. The text goes to a temporary
// file first and takes the name by a rename (or, without --force, a link
// that only a free name takes), so a crash or a full disk leaves the old
// file or the whole new one.
#pragma once

#include <string>
#include <string_view>

namespace korvel::output {

// Whether the file name ends in ending (".kvg"), in any case.
bool HasEnding(std::string_view name, std::string_view ending);

// Throws OutputError unless text may go to out: Refused for a name that is
// never written over (in itself, a folder; with force a link, a hard link, a
// read-only or not a plain file), NameTaken for anything there without
// force. in may be empty when there is no input file. A free name passes.
void CheckReplaceable(const std::string& in, const std::string& out, bool force);

// Writes text as out after CheckReplaceable, atomically. Throws OutputError,
// out left as it was.
void WriteWholeFile(const std::string& in, const std::string& out, const std::string& text, bool force);

}  // namespace korvel::output

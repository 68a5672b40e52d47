// Where the endgame tables are looked for, in order: the data folder the
// program runs from (a folder holding the opening book or the pictures),
// the installed tables beside the executable (../share/korvel/tables), the
// build tree's own tables (tables/ beside the executable), and the user's data
// folder, where the tables of more pieces are made on request.
#pragma once

#include <filesystem>
#include <vector>

namespace korvel::tables {

// The user's data folder for tables: $XDG_DATA_HOME/korvel/korvel/tables,
// by default ~/.local/share/korvel/korvel/tables.
std::filesystem::path UserTablesFolder();

// The folders above that exist, for an executable in executableFolder.
std::vector<std::filesystem::path> TableFolders(const std::filesystem::path& executableFolder);

// The folder of the running executable (from /proc/self/exe), or empty.
std::filesystem::path ExecutableFolder();

}  // namespace korvel::tables

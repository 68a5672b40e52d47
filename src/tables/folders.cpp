#include "tables/folders.h"

#include <cstdlib>
#include <string>

namespace korvel::tables {

std::filesystem::path UserTablesFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (dataHome && *dataHome) {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home && *home ? home : ".") / ".local" / "share";
    }
    return base / "korvel" / "korvel" / "tables";
}

std::vector<std::filesystem::path> TableFolders(const std::filesystem::path& executableFolder) {
    std::vector<std::filesystem::path> candidates;
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    // A data folder: the book's, or one with the picture folder of earlier
    // versions.
    if (!error &&
        (std::filesystem::exists(current / "fly.dat", error) || std::filesystem::is_directory(current / "img", error)))
        candidates.push_back(current / "tables");
    if (!executableFolder.empty()) {
        candidates.push_back((executableFolder / ".." / "share" / "korvel" / "tables").lexically_normal());
        candidates.push_back(executableFolder / "tables");
    }
    candidates.push_back(UserTablesFolder());
    std::vector<std::filesystem::path> found;
    for (const std::filesystem::path& folder : candidates)
        if (std::filesystem::is_directory(folder, error)) found.push_back(folder);
    return found;
}

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

}  // namespace korvel::tables

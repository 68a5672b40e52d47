// Advisory locks (flock) that keep two runs of a tool off one output. A lock
// belongs to an open file and goes with it, which the system sees to however
// a run ends: a crash leaves no stale lock behind, and no lock file needs
// removing.
#pragma once

#include <string>

namespace korvel::output {

// Takes the exclusive lock of the open file fd without waiting; false when
// another open file holds it. Throws OutputError (Failed), naming path, when
// the file system cannot lock.
bool TryLock(int fd, const std::string& path);

// The name of the file that FolderLock locks in its folder. No table or
// game file has such a name, and the folder's readers pass it over.
inline constexpr const char* FolderLockName = ".korvel-lock";

// A folder held for one run of a tool, as long as the object lives.
class FolderLock {
public:
    // Locks the existing folder. Throws OutputError: InUse while another
    // run holds it, Failed when its lock file cannot be made or locked. A
    // folder the run may not write in is locked only when a run that may
    // made its lock file.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace korvel::output

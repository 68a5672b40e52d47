// Files that a crash, a full disk or a second instance cannot leave
// half-written.
//
// The text goes to a temporary file in the target's folder and is flushed to
// the disk; only then does it get its name, by a rename that replaces what
// stood there or by a link that takes the name only while it is free. The
// folder is flushed after, so that the name outlives a power cut too. A name
// therefore holds the old file or the whole new one, never a part, and a
// symbolic link at the name is never followed: a rename replaces the link
// itself, and for a link the name counts as taken.
#pragma once

#include <string>

#include "files/ioerror.h"

namespace korvel {

// A text written and flushed under a temporary name, waiting for its own.
class PreparedFile {
public:
    // Writes text to a new hidden file ".<hint>.XXXXXX" in folder, with the
    // permissions a new file gets. Throws IoError, whose text names a
    // missing folder, a name on the way that is no folder, or a name too
    // long.
    PreparedFile(const std::string& folder, const std::string& hint, const std::string& text);
    // A file that never got its name is removed.
    ~PreparedFile();
    PreparedFile(const PreparedFile&) = delete;
    PreparedFile& operator=(const PreparedFile&) = delete;

    // Gives the file the name path if nothing has that name, and returns
    // true; false when the name is taken (by anything, a dangling link
    // too). Path must be in the same folder. Throws IoError.
    bool TakeFreeName(const std::string& path);
    // Gives the file the name path, replacing the regular file or link that
    // stood there (a replaced file's permissions are kept). A folder, device
    // or pipe at path is left alone: IoError naming what it is. Throws
    // IoError.
    void Replace(const std::string& path);

private:
    void Named();
    int fd_ = -1;
    std::string folder_;
    std::string temporary_;
};

// The error of a file that could not be made in folder, in words that name
// the cause: a folder on the way that is missing or is no folder, a name too
// long; other errors keep their usual text.
IoError CreationError(const std::string& folder, int error);

// Replaces the file at path with text, or leaves it as it was and throws
// IoError.
void WriteFileAtomically(const std::string& path, const std::string& text);

}  // namespace korvel

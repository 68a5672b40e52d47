#include "output/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "files/ioerror.h"
#include "output/outputerror.h"

namespace korvel::output {

bool TryLock(int fd, const std::string& path) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return false;
        throw OutputError(OutputFault::Failed, path + ": the file cannot be locked against a second run (" +
                                                   IoError::FromSystem(errno).what() + ")");
    }
    return true;
}

FolderLock::FolderLock(const std::string& folder) {
    const std::string path = folder + "/" + FolderLockName;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        // A folder this run may not write in, such as the installed tables,
        // it can only read: the lock of a run that may write is still
        // honoured, and without one there is nothing to keep apart.
        fd_ = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd_ < 0 && errno == ENOENT) return;
    }
    if (fd_ < 0)
        throw OutputError(OutputFault::Failed, folder + ": the folder cannot be locked against a second run (" + path +
                                                   ": " + IoError::FromSystem(errno).what() + ")");
    bool locked = false;
    try {
        locked = TryLock(fd_, path);
    } catch (...) {
        ::close(fd_);
        throw;
    }
    if (!locked) {
        ::close(fd_);
        throw OutputError(OutputFault::InUse, folder + ": another run is writing into this folder (it is locked)");
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace korvel::output

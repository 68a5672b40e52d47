#include "files/durablefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "files/ioerror.h"

namespace korvel {

namespace {

// The folder's entry for a new name is on the disk once the folder itself is
// flushed. Some file systems cannot flush a folder; the name stands anyway.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// File systems without hard links (FAT on a memory stick) answer link() so.
bool LinksUnsupported(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

}  // namespace

IoError CreationError(const std::string& folder, int error) {
    if (error == ENAMETOOLONG) return IoError::Because(error, "the name is too long for the system");
    // Either is the run-time library's "Invalid filename", whatever the cause.
    if (error != ENOENT && error != ENOTDIR) return IoError::FromSystem(error);
    // The first folder on the way that is missing or is none.
    std::size_t at = folder.starts_with('/') ? 1 : 0;
    while (true) {
        const std::size_t slash = folder.find('/', at);
        const std::string path = folder.substr(0, slash);
        struct stat status;
        if (::stat(path.c_str(), &status) != 0) {
            if (errno == ENOENT)
                return IoError::Because(IoInvalidFilename, error, "the folder " + path + " does not exist");
        } else if (!S_ISDIR(status.st_mode)) {
            return IoError::Because(IoInvalidFilename, error, path + " is not a folder");
        }
        if (slash == std::string::npos) break;
        at = slash + 1;
    }
    return IoError::FromSystem(error);
}

PreparedFile::PreparedFile(const std::string& folder, const std::string& hint, const std::string& text)
    : folder_(folder) {
    temporary_ = folder + "/." + hint + ".XXXXXX";
    fd_ = ::mkstemp(temporary_.data());
    if (fd_ < 0) {
        const int error = errno;
        temporary_.clear();
        throw CreationError(folder, error);
    }
    try {
        if (::fchmod(fd_, NewFileMode()) != 0) throw IoError::FromSystem(errno);
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = ::write(fd_, text.data() + written, text.size() - written);
            if (n < 0) {
                if (errno == EINTR) continue;
                throw IoError::FromSystem(errno);
            }
            written += static_cast<std::size_t>(n);
        }
        // On the disk before it gets a name: a crash then leaves the old file
        // or the whole new one, never an empty one.
        if (::fsync(fd_) != 0) throw IoError::FromSystem(errno);
    } catch (...) {
        ::close(fd_);
        fd_ = -1;
        ::unlink(temporary_.c_str());
        temporary_.clear();
        throw;
    }
}

PreparedFile::~PreparedFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void PreparedFile::Named() {
    temporary_.clear();
    ::close(fd_);
    fd_ = -1;
    SyncFolder(folder_);
}

bool PreparedFile::TakeFreeName(const std::string& path) {
    if (::link(temporary_.c_str(), path.c_str()) == 0) {
        ::unlink(temporary_.c_str());
        Named();
        return true;
    }
    const int error = errno;
    if (error == EEXIST) return false;
    if (!LinksUnsupported(error)) throw IoError::FromSystem(error);

    // Without links: claim the name with an empty file of our own, then move
    // the text onto it. Only a crash between the two leaves the empty file.
    const int claim = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (claim < 0) {
        if (errno == EEXIST) return false;
        throw IoError::FromSystem(errno);
    }
    ::close(claim);
    if (std::rename(temporary_.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(path.c_str());
        throw IoError::FromSystem(renameError);
    }
    Named();
    return true;
}

void PreparedFile::Replace(const std::string& path) {
    struct stat old;
    if (::lstat(path.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) throw IoError::Because(EISDIR, path + " is a folder, not a file");
        if (!S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode))
            throw IoError::Because(EACCES, path + " is not a regular file (" +
                                               (S_ISFIFO(old.st_mode) ? "a named pipe" : "a device or socket") +
                                               "); it is not replaced");
        if (S_ISREG(old.st_mode)) ::fchmod(fd_, old.st_mode & 07777);
    }
    if (std::rename(temporary_.c_str(), path.c_str()) != 0) throw IoError::FromSystem(errno);
    Named();
}

void WriteFileAtomically(const std::string& path, const std::string& text) {
    const std::string name = NameOf(path);
    if (name.empty() || name == "." || name == "..") throw IoError::Because(EINVAL, "no file name is given");
    PreparedFile file(FolderOf(path), name, text);
    file.Replace(path);
}

}  // namespace korvel

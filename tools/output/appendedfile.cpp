#include "output/appendedfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "files/durablefile.h"
#include "files/ioerror.h"
#include "output/filelock.h"
#include "output/outputerror.h"

namespace korvel::output {

namespace {

[[noreturn]] void Fail(const std::string& path, int error) {
    throw OutputError(OutputFault::Failed, path + ": " + IoError::FromSystem(error).what());
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Locks fd for this run or closes it and throws.
void LockOrRefuse(int fd, const std::string& path) {
    bool locked = false;
    try {
        locked = TryLock(fd, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (!locked) {
        ::close(fd);
        throw OutputError(OutputFault::InUse, path + ": another run is writing to this file (it is locked)");
    }
}

}  // namespace

AppendedFile::AppendedFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}

AppendedFile::AppendedFile(AppendedFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

AppendedFile::~AppendedFile() {
    if (fd_ >= 0) ::close(fd_);
}

AppendedFile AppendedFile::CreateNew(const std::string& path) {
    // O_EXCL makes the test for a free name and the taking of it one step:
    // of two runs started together on one name, one gets the file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        if (error == EEXIST) throw OutputError(OutputFault::NameTaken, path + ": the file exists already");
        throw OutputError(OutputFault::Failed, path + ": " + CreationError(FolderOf(path), error).what());
    }
    // A run that resumes this name may open it before the lock is taken;
    // then it holds the file and this run gives way.
    LockOrRefuse(fd, path);
    return AppendedFile(path, fd);
}

AppendedFile AppendedFile::OpenExisting(const std::string& path) {
    // Without O_NONBLOCK a named pipe would wait for a reader here.
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) throw OutputError(OutputFault::Missing, path + ": the file does not exist");
        if (error == EISDIR) throw OutputError(OutputFault::Refused, path + ": it is a folder, not a file");
        Fail(path, error);
    }
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        Fail(path, error);
    }
    const char* refusal = !S_ISREG(status.st_mode)       ? "it is not a regular file; nothing is added to it"
                          : (status.st_mode & 0222) == 0 ? "the file is read-only; nothing is added to it"
                                                         : nullptr;
    if (refusal) {
        ::close(fd);
        throw OutputError(OutputFault::Refused, path + ": " + refusal);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    LockOrRefuse(fd, path);
    return AppendedFile(path, fd);
}

std::string AppendedFile::ReadAll() const {
    std::string text;
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd_, buffer, sizeof buffer, at);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(path_, errno);
        }
        if (n == 0) return text;
        text.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
}

void AppendedFile::Append(std::string_view text) {
    struct stat status;
    if (::fstat(fd_, &status) != 0) Fail(path_, errno);
    const off_t before = status.st_size;
    std::size_t written = 0;
    int error = 0;
    while (written < text.size() && error == 0) {
        const ssize_t n = ::write(fd_, text.data() + written, text.size() - written);
        if (n > 0)
            written += static_cast<std::size_t>(n);
        else if (n == 0)
            error = EIO;
        else if (errno != EINTR)
            error = errno;
    }
    // A record is kept only once it is on the disk: a crash then leaves
    // the whole file of records before it, at the worst.
    if (error == 0 && ::fsync(fd_) != 0) error = errno;
    if (error == 0) return;
    // Part of a record would join the next run's first one; the file goes
    // back to its last whole record.
    if (::ftruncate(fd_, before) == 0) ::fsync(fd_);
    Fail(path_, error);
}

}  // namespace korvel::output

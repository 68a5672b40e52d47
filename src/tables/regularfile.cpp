#include "tables/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace korvel {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISFIFO(mode)) return "it is a named pipe (FIFO), not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    return "it is not a regular file";
}

}  // namespace

RegularFile::RegularFile(const std::string& path) {
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never
    // come; a regular file reads the same either way.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        systemError_ = errno;
        return;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        systemError_ = errno;
        ::close(fd);
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        refusal_ = KindOf(status.st_mode);
        ::close(fd);
        return;
    }
    fd_ = fd;
    size_ = static_cast<std::size_t>(status.st_size);
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t RegularFile::Read(char* buffer, std::size_t capacity) {
    if (fd_ < 0) return 0;
    while (true) {
        const ssize_t n = ::read(fd_, buffer, capacity);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) continue;
        systemError_ = errno;
        return 0;
    }
}

bool RegularFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    auto* bytes = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t n = ::pread(fd_, bytes, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = 0;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

RegularFileText ReadRegularFile(const std::string& path, std::size_t maxBytes, const std::string& tooLarge) {
    RegularFileText result;
    RegularFile file(path);
    if (!file.IsOpen()) {
        result.systemError = file.SystemError();
        result.refusal = file.Refusal();
        return result;
    }
    if (file.Size() > maxBytes) {
        result.refusal = tooLarge;
        return result;
    }
    // The size is a hint only: the file may grow while it is read, and the
    // limit holds all the same.
    result.text.resize(file.Size() + 1);
    std::size_t got = 0;
    while (true) {
        if (got == result.text.size()) {
            if (got > maxBytes) break;
            result.text.resize(std::min(result.text.size() * 2, maxBytes + 1));
        }
        const std::size_t n = file.Read(result.text.data() + got, result.text.size() - got);
        if (n == 0) break;
        got += n;
    }
    result.text.resize(got);
    if (file.SystemError() != 0) {
        result.systemError = file.SystemError();
        result.text.clear();
    } else if (got > maxBytes) {
        result.refusal = tooLarge;
        result.text.clear();
    }
    return result;
}

}  // namespace korvel

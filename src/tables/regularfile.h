// Reading only what is a file.
//
// A name the player or a folder supplies may stand for a named pipe, which
// would block a read for ever, a device such as /dev/zero, which never ends,
// or a folder. Such names are refused before a byte is read, without
// waiting: the file is opened without blocking and looked at first. The
// endgame tables, the opening book and the game files are all opened so;
// it lives with the tables, the lowest layer that reads files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvel {

// A regular file open for reading, or why it is not.
class RegularFile {
public:
    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // The errno of a failed open, fstat or read; 0 when there was none.
    int SystemError() const { return systemError_; }
    // Set when the name stands for something else than a regular file, in
    // words such as "it is a folder, not a file".
    const std::string& Refusal() const { return refusal_; }
    // The size the file had when it was opened.
    std::size_t Size() const { return size_; }

    // Reads up to capacity bytes; 0 at the end of the file or after an error
    // (SystemError tells).
    std::size_t Read(char* buffer, std::size_t capacity);
    // Reads exactly size bytes from offset, without moving the position
    // Read uses; safe from several threads at once. False when the file
    // ends first (errno 0) or the read fails (errno tells); SystemError
    // is left alone, since other threads may read too.
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const;

private:
    int fd_ = -1;
    int systemError_ = 0;
    std::string refusal_;
    std::size_t size_ = 0;
};

// The whole file, when it is a regular file of at most maxBytes.
struct RegularFileText {
    std::string text;
    int systemError = 0;  // errno of a failed open or read
    std::string refusal;  // not a regular file, or larger than maxBytes
};
RegularFileText ReadRegularFile(const std::string& path, std::size_t maxBytes, const std::string& tooLarge);

}  // namespace korvel

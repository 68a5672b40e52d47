// A file that grows a record at a time while a tool runs (the games of a
// match), held by this run alone.
//
// It is made only under a free name, or opened to go on with; either way it
// is locked for as long as the object lives, so a second run on it is
// refused instead of writing the same records again. Each record is on the
// disk before Append returns, and one that cannot be written whole is taken
// back, so the file always ends with a whole record.
#pragma once

#include <string>
#include <string_view>

namespace korvel::output {

class AppendedFile {
public:
    // A new, empty file at path, taken only while the name is free (a link
    // there, even a dangling one, counts as taken). Throws OutputError:
    // NameTaken, InUse when another run took the new file first, Failed.
    static AppendedFile CreateNew(const std::string& path);
    // The existing plain file at path, to add to. Throws OutputError:
    // Missing, Refused (a folder, a pipe or device, a read-only file), InUse
    // while another run holds it, Failed.
    static AppendedFile OpenExisting(const std::string& path);

    AppendedFile(AppendedFile&& other) noexcept;
    AppendedFile& operator=(AppendedFile&&) = delete;
    ~AppendedFile();

    const std::string& Path() const { return path_; }
    // The file's text as it stands, read under the lock. Throws OutputError.
    std::string ReadAll() const;
    // Adds text at the end and flushes it to the disk. When that fails the
    // file is cut back to what it was and OutputError (Failed) is thrown.
    void Append(std::string_view text);

private:
    AppendedFile(std::string path, int fd);
    std::string path_;
    int fd_ = -1;
};

}  // namespace korvel::output

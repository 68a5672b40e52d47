#include "output/outputfile.h"

#include <sys/stat.h>

#include <filesystem>

#include "files/durablefile.h"
#include "files/ioerror.h"
#include "output/outputerror.h"

namespace korvel::output {

namespace {

[[noreturn]] void Refuse(const std::string& out, const std::string& why) {
    throw OutputError(OutputFault::Refused, out + ": " + why);
}

[[noreturn]] void Taken(const std::string& out) {
    throw OutputError(OutputFault::NameTaken, out + ": the file exists already; give --force to replace it");
}

}  // namespace

bool HasEnding(std::string_view name, std::string_view ending) {
    if (name.size() < ending.size()) return false;
    for (std::size_t i = 0; i < ending.size(); ++i) {
        const char c = name[name.size() - ending.size() + i];
        const char e = ending[i];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != (e >= 'A' && e <= 'Z' ? e - 'A' + 'a' : e)) return false;
    }
    return true;
}

void CheckReplaceable(const std::string& in, const std::string& out, bool force) {
    struct stat outStatus;
    if (::lstat(out.c_str(), &outStatus) != 0) return;  // nothing there (or the write names the fault)
    struct stat inStatus, target;
    if (!in.empty() && ::stat(in.c_str(), &inStatus) == 0 && ::stat(out.c_str(), &target) == 0 &&
        inStatus.st_dev == target.st_dev && inStatus.st_ino == target.st_ino)
        Refuse(out, "this is the input file itself; give the output another name");
    if (S_ISDIR(outStatus.st_mode)) Refuse(out, "it is a folder, not a file");
    if (!force) Taken(out);
    if (S_ISLNK(outStatus.st_mode))
        Refuse(out, "it is a symbolic link; it is not replaced, give the name it points to");
    if (!S_ISREG(outStatus.st_mode)) Refuse(out, "it is not a regular file; it is not replaced");
    if ((outStatus.st_mode & 0222) == 0) Refuse(out, "the file is read-only; it is not replaced");
    if (outStatus.st_nlink > 1)
        Refuse(out, "the file has other names (hard links), which would keep the old game; it is not replaced");
}

void WriteWholeFile(const std::string& in, const std::string& out, const std::string& text, bool force) {
    CheckReplaceable(in, out, force);
    const std::filesystem::path path(out);
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..")
        throw OutputError(OutputFault::Refused, out + ": no file name is given");
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
    try {
        PreparedFile file(folder, name, text);
        // Without --force the name is taken only while it is free, so a file
        // made there meanwhile is not replaced either.
        if (force)
            file.Replace(out);
        else if (!file.TakeFreeName(out))
            Taken(out);
    } catch (const IoError& error) {
        throw OutputError(OutputFault::Failed, out + ": " + error.what());
    }
}

}  // namespace korvel::output

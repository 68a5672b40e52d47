#include "text/recovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "text/durablefile.h"
#include "text/gamefile.h"
#include "text/ioerror.h"
#include "text/record.h"
#include "text/regularfile.h"

namespace korvel {

namespace {

constexpr std::string_view Prefix = ".recovery-";
constexpr std::string_view GameSuffix = ".kvg";
constexpr std::string_view LockSuffix = ".lock";
// Names tried after the process id itself: another process namespace may run
// a program with the same id, or an old file may not be keepable just now.
constexpr int SpareIds = 100;

std::string PathOf(const std::string& folder, const std::string& id, std::string_view suffix) {
    std::string path = folder + "/";
    path += Prefix;
    path += id;
    path += suffix;
    return path;
}

// Whether fd is the file that stands under path now.
bool IsFileNamed(int fd, const std::string& path) {
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// The lock of id, held; -1 with errno EWOULDBLOCK when a running program
// holds it, or another errno when it cannot be made.
int LockId(const std::string& folder, const std::string& id) {
    const std::string path = PathOf(folder, id, LockSuffix);
    // A rescuer removes the lock file while it holds it; a lock taken on a
    // removed file locks nothing, so it is taken again on the file that
    // stands under the name now.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        if (IsFileNamed(fd, path)) return fd;
        ::close(fd);
    }
    errno = EWOULDBLOCK;
    return -1;
}

// Temporary files of a write of id's recovery file that a crash interrupted.
void RemoveLeftTemporaries(const std::string& folder, const std::string& id) {
    std::string start = ".";
    start += Prefix;
    start += id;
    start += GameSuffix;
    start += '.';
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(start, 0) == 0) ::unlink(entry.path().c_str());
    }
}

// Keeps the game of id's recovery file, whose lock is held, as a numbered
// auto-save and removes the file. False when it stays: it could not be kept.
bool RescueLocked(const std::string& root, const std::string& folder, const std::string& id,
                  std::vector<std::pair<std::int64_t, RecoveredGame>>& kept) {
    RemoveLeftTemporaries(folder, id);
    const std::string path = PathOf(folder, id, GameSuffix);
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT;
    // Anything but a file under the name is no recovery file of this program.
    if (!S_ISREG(status.st_mode)) return false;
    const RegularFileText file = ReadRegularFile(path, MaxGameFileBytes, "too large");
    if (file.systemError != 0 || !file.refusal.empty()) return false;

    RecoveredGame game;
    game.read = ReadKvg(file.text);
    const bool worthKeeping = !game.read.Ok || !game.read.Game.Moves.empty();
    if (worthKeeping) {
        try {
            game.savedAs = AutoSaveText(root, file.text);
        } catch (const IoError&) {
            return false;
        }
    }
    ::unlink(path.c_str());
    if (worthKeeping) {
        const std::int64_t written = std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec;
        kept.emplace_back(written, std::move(game));
    }
    return true;
}

}  // namespace

RecoveryFile::~RecoveryFile() {
    if (lock_ >= 0) ::close(lock_);
}

void RecoveryFile::Write(const std::string& root, const std::string& text) {
    const std::string folder = GamesFolder(root);
    // The games moved elsewhere: the game goes with them.
    if (lock_ >= 0 && folder != folder_) Remove();
    // A child process shares the parent's lock and must not write the
    // parent's file.
    if (lock_ >= 0 && owner_ != ::getpid()) {
        ::close(lock_);
        lock_ = -1;
    }
    // A lock whose file was taken away (the games folder removed and made
    // anew) guards nothing: another program would take this file for one
    // left behind. The name is claimed again.
    if (lock_ >= 0 && !StillLocked()) {
        ::close(lock_);
        lock_ = -1;
    }
    if (lock_ < 0) {
        std::error_code ec;
        std::filesystem::create_directory(folder, ec);
        const std::string pid = std::to_string(::getpid());
        std::vector<std::pair<std::int64_t, RecoveredGame>> kept;
        for (int spare = 0; spare <= SpareIds && lock_ < 0; ++spare) {
            const std::string id = spare == 0 ? pid : pid + "-" + std::to_string(spare);
            const int fd = LockId(folder, id);
            if (fd < 0) {
                if (errno == EWOULDBLOCK) continue;
                throw IoError::FromSystem(errno);
            }
            // A file under this name was left by an ended program whose
            // process had the same id: its game is kept before this one
            // takes the name, or the next name is taken.
            if (!RescueLocked(root, folder, id, kept)) {
                ::close(fd);
                continue;
            }
            lock_ = fd;
            owner_ = ::getpid();
            folder_ = folder;
            id_ = id;
        }
        if (lock_ < 0) throw IoError::FromSystem(EWOULDBLOCK);
    }
    path_ = PathOf(folder_, id_, GameSuffix);
    WriteFileAtomically(path_, text);
}

bool RecoveryFile::StillLocked() const { return IsFileNamed(lock_, PathOf(folder_, id_, LockSuffix)); }

void RecoveryFile::Remove() {
    if (lock_ < 0) return;
    ::unlink(PathOf(folder_, id_, GameSuffix).c_str());
    // Removed while still held, so that no other program locks it meanwhile
    // and takes the name for a file left behind.
    ::unlink(PathOf(folder_, id_, LockSuffix).c_str());
    ::close(lock_);
    lock_ = -1;
    path_.clear();
}

std::vector<RecoveredGame> RescueAbandonedGames(const std::string& root) {
    const std::string folder = GamesFolder(root);
    std::set<std::string> ids;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(Prefix, 0) != 0) continue;
        for (std::string_view suffix : {GameSuffix, LockSuffix})
            if (name.size() > Prefix.size() + suffix.size() && name.ends_with(suffix))
                ids.insert(name.substr(Prefix.size(), name.size() - Prefix.size() - suffix.size()));
    }

    std::vector<std::pair<std::int64_t, RecoveredGame>> kept;
    for (const std::string& id : ids) {
        const int fd = LockId(folder, id);
        if (fd < 0) continue;  // its program runs
        if (RescueLocked(root, folder, id, kept)) ::unlink(PathOf(folder, id, LockSuffix).c_str());
        ::close(fd);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<RecoveredGame> games;
    for (auto& [written, game] : kept) games.push_back(std::move(game));
    return games;
}

}  // namespace korvel

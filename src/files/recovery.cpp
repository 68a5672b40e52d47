#include "files/recovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "files/durablefile.h"
#include "files/gamefile.h"
#include "files/ioerror.h"
#include "files/record.h"
#include "tables/regularfile.h"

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
        if (fd < 0 && errno == ELOOP) {
            // A symbolic link where a lock belongs is none of this program's
            // locks, and a lock is never taken through one (it could lead
            // anywhere): the link goes, the lock is made in its place.
            struct stat status;
            if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode) && ::unlink(path.c_str()) == 0) continue;
            errno = ELOOP;
        }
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

std::int64_t WrittenAt(const struct stat& status) {
    return std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec;
}

constexpr std::string_view ClocksLine = "Clocks ";

// The .kvg part of a recovery text, the clocks' line cut off; clocksAt is
// where the clocks begin. The line is the last one written, so the last
// such line is the one (a player may be named "Clocks ...").
std::string_view KvgPart(std::string_view text, std::size_t* clocksAt = nullptr) {
    const std::size_t at = text.rfind(std::string("\n") + std::string(ClocksLine));
    if (at == std::string_view::npos) return text;
    if (clocksAt != nullptr) *clocksAt = at + 1 + ClocksLine.size();
    return text.substr(0, at + 1);
}

bool ReadClock(std::string_view& text, std::int32_t& value) {
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++at;
    const std::size_t digits = at;
    std::int64_t magnitude = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - digits < 10)
        magnitude = magnitude * 10 + (text[at++] - '0');
    if (at == digits || magnitude > INT32_MAX) return false;
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    text.remove_prefix(at);
    return true;
}

// What an ended program left under id's name, looked at with id's lock held.
enum class LeftFile {
    Nothing,  // no file, or something that is no recovery file (a link, a folder): left alone
    Stays,    // a file that cannot be read now: it waits for the next start
    Text,     // a recovery file, read
};

LeftFile LookAtLeftFile(const std::string& folder, const std::string& id, std::string& text, std::int64_t& written) {
    RemoveLeftTemporaries(folder, id);
    const std::string path = PathOf(folder, id, GameSuffix);
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT ? LeftFile::Nothing : LeftFile::Stays;
    if (!S_ISREG(status.st_mode)) return LeftFile::Nothing;
    RegularFileText file = ReadRegularFile(path, MaxGameFileBytes, "too large");
    if (file.systemError != 0) return LeftFile::Stays;
    if (!file.refusal.empty()) return LeftFile::Nothing;
    text = std::move(file.text);
    written = WrittenAt(status);
    return LeftFile::Text;
}

// The game of a recovery file is worth an auto-save when it has a ply, or
// when it cannot be read at all (whatever it holds is kept for the player).
bool WorthKeeping(const RecoveredGame& game) { return !game.read.Ok || !game.read.Game.Moves.empty(); }

// Keeps the game of id's recovery file, whose lock is held, as a numbered
// auto-save and removes the file. False when it stays: it could not be kept,
// or it is no recovery file and the name is not to be used.
bool RescueLocked(const std::string& root, const std::string& folder, const std::string& id) {
    std::string text;
    std::int64_t written = 0;
    const LeftFile left = LookAtLeftFile(folder, id, text, written);
    const std::string path = PathOf(folder, id, GameSuffix);
    if (left == LeftFile::Stays) return false;
    struct stat status;
    if (left == LeftFile::Nothing) return ::lstat(path.c_str(), &status) != 0;
    if (WorthKeeping(ReadRecoveryText(text))) {
        try {
            AutoSaveText(root, std::string(KvgPart(text)));
        } catch (const IoError&) {
            return false;
        }
    }
    ::unlink(path.c_str());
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
        for (int spare = 0; spare <= SpareIds && lock_ < 0; ++spare) {
            const std::string id = spare == 0 ? pid : pid + "-" + std::to_string(spare);
            const int fd = LockId(folder, id);
            if (fd < 0) {
                if (errno == EWOULDBLOCK) continue;
                throw CreationError(folder, errno);
            }
            // A file under this name was left by an ended program whose
            // process had the same id: its game is kept before this one
            // takes the name, or the next name is taken.
            if (!RescueLocked(root, folder, id)) {
                // The lock made for the name goes with it: it guards nothing.
                ::unlink(PathOf(folder, id, LockSuffix).c_str());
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

std::string RecoveryText(const std::string& kvgText, std::int32_t whiteClock, std::int32_t blackClock) {
    std::string text = kvgText;
    text += ClocksLine;
    text += std::to_string(whiteClock) + " " + std::to_string(blackClock) + "\r\n";
    return text;
}

RecoveredGame ReadRecoveryText(std::string_view text) {
    RecoveredGame game;
    std::size_t clocksAt = std::string_view::npos;
    const std::string_view kvg = KvgPart(text, &clocksAt);
    game.read = ReadKvg(kvg);
    if (clocksAt == std::string_view::npos) return game;
    std::string_view clocks = text.substr(clocksAt);
    std::int32_t white = 0, black = 0;
    bool read = ReadClock(clocks, white) && clocks.starts_with(' ');
    if (read) {
        clocks.remove_prefix(1);
        read = ReadClock(clocks, black) && clocks.find_first_not_of("\r\n") == std::string_view::npos;
    }
    if (!read) {
        // No line this program writes: the text is read whole, as a .kvg
        // text with something after its moves.
        game.read = ReadKvg(text);
        return game;
    }
    game.hasClocks = true;
    game.whiteClock = white;
    game.blackClock = black;
    return game;
}

AbandonedGame::AbandonedGame(std::string root, std::string folder, std::string id, int lock, std::string text,
                             std::int64_t writtenAt)
    : written(writtenAt),
      root_(std::move(root)),
      folder_(std::move(folder)),
      id_(std::move(id)),
      lock_(lock),
      text_(std::move(text)) {
    game = ReadRecoveryText(text_);
}

AbandonedGame::~AbandonedGame() { Release(); }

AbandonedGame::AbandonedGame(AbandonedGame&& other) noexcept
    : game(std::move(other.game)),
      written(other.written),
      root_(std::move(other.root_)),
      folder_(std::move(other.folder_)),
      id_(std::move(other.id_)),
      lock_(std::exchange(other.lock_, -1)),
      text_(std::move(other.text_)) {}

AbandonedGame& AbandonedGame::operator=(AbandonedGame&& other) noexcept {
    if (this != &other) {
        Release();
        game = std::move(other.game);
        written = other.written;
        root_ = std::move(other.root_);
        folder_ = std::move(other.folder_);
        id_ = std::move(other.id_);
        lock_ = std::exchange(other.lock_, -1);
        text_ = std::move(other.text_);
    }
    return *this;
}

void AbandonedGame::Release() {
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
}

std::string AbandonedGame::Keep() {
    if (lock_ < 0) return game.savedAs;
    try {
        game.savedAs = AutoSaveText(root_, std::string(KvgPart(text_)));
    } catch (const IoError&) {
        return {};
    }
    ::unlink(PathOf(folder_, id_, GameSuffix).c_str());
    ::unlink(PathOf(folder_, id_, LockSuffix).c_str());
    Release();
    return game.savedAs;
}

std::vector<AbandonedGame> FindAbandonedGames(const std::string& root) {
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

    std::vector<AbandonedGame> games;
    for (const std::string& id : ids) {
        const int fd = LockId(folder, id);
        if (fd < 0) continue;  // its program runs
        std::string text;
        std::int64_t written = 0;
        const LeftFile left = LookAtLeftFile(folder, id, text, written);
        if (left == LeftFile::Text) {
            if (WorthKeeping(ReadRecoveryText(text))) {
                games.emplace_back(root, folder, id, fd, std::move(text), written);
                continue;
            }
            ::unlink(PathOf(folder, id, GameSuffix).c_str());
        }
        // Nothing to offer: the lock guards nothing and goes, removed while
        // still held (a file that cannot be read now stays, and brings its
        // name back next time).
        ::unlink(PathOf(folder, id, LockSuffix).c_str());
        ::close(fd);
    }
    std::stable_sort(games.begin(), games.end(),
                     [](const AbandonedGame& a, const AbandonedGame& b) { return a.written > b.written; });
    return games;
}

std::vector<RecoveredGame> RescueAbandonedGames(const std::string& root) {
    std::vector<RecoveredGame> kept;
    for (AbandonedGame& game : FindAbandonedGames(root))
        if (!game.Keep().empty()) kept.push_back(std::move(game.game));
    return kept;
}

}  // namespace korvel

#include "text/gamefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "engine/move.h"
#include "engine/position.h"
#include "text/gamecheck.h"
#include "text/io.h"
#include "text/record.h"

namespace korvel {

namespace {

constexpr std::string_view KvgHeading = "Korvel v 1.04";

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// ---------------------------------------------------------------------------
// Lines

class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}
    // The next line without its CR LF or LF; false at the end of the text.
    bool Next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(pos_, end - pos_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos_ = end + 1;
        ++number_;
        return true;
    }
    int Number() const { return number_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int number_ = 0;
};

bool ReadNumber(std::string_view text, long low, long high, long& value) {
    text = Trimmed(text);
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    return value >= low && value <= high;
}

// ---------------------------------------------------------------------------
// .kvg

tgamefileread ReadKvgText(std::string_view text) {
    LineCursor lines(text);
    std::string_view line;

    if (!lines.Next(line) || line != KvgHeading)
        return ReadFailure(1, "this is not a Korvel game: the first line is not \"Korvel v 1.04\"");

    if (!lines.Next(line)) return ReadFailure(2, "the file ends before the start position");
    tgamefile game;
    game.StartPosition = std::string(Trimmed(line));
    if (std::string problem = CheckPositionText(game.StartPosition); !problem.empty())
        return ReadFailure(lines.Number(), "the start position is not valid: " + problem);

    if (!lines.Next(line)) return ReadFailure(3, "the file ends before the player's name");
    game.PlayerName = std::string(line);

    struct tsetting {
        const char* what;
        long low, high;
    };
    constexpr tsetting Settings[5] = {{"the computer's side (0, 1 or 2)", 0, 2},
                                      {"the control mode (1 or 2)", 1, 2},
                                      {"the minutes per side (1 to 512)", 1, 512},
                                      {"the search depth (1 to 99)", 1, 99},
                                      {"the computer's side again (0, 1 or 2)", 0, 2}};
    long values[5] = {};
    for (int k = 0; k < 5; ++k) {
        if (!lines.Next(line)) return ReadFailure(4 + k, std::string("the file ends before ") + Settings[k].what);
        if (!ReadNumber(line, Settings[k].low, Settings[k].high, values[k]))
            return ReadFailure(lines.Number(), Quoted(line) + " is not " + Settings[k].what);
    }
    if (values[4] != values[0]) return ReadFailure(8, "line 8 must repeat the computer's side of line 4");
    game.HasSettings = true;
    game.ComputerSide = static_cast<std::uint8_t>(values[0]);
    game.ControlMode = static_cast<std::uint8_t>(values[1]);
    game.TimeMinutes = static_cast<std::int32_t>(values[2]);
    game.MaxDepth = static_cast<std::uint8_t>(values[3]);

    long plies = 0;
    if (!lines.Next(line)) return ReadFailure(9, "the file ends before the number of moves");
    if (!ReadNumber(line, 0, MaxGameFilePlies, plies))
        return ReadFailure(9, Quoted(line) + " is not a number of moves from 0 to " + std::to_string(MaxGameFilePlies));

    SetPosition(game.StartPosition);
    std::vector<tmove> legal;
    if (!ListLegalMoves(legal))
        return ReadFailure(2, "the start position has more legal moves than the engine can hold");
    for (long ply = 1; ply <= plies; ++ply) {
        if (!lines.Next(line))
            return ReadFailure(lines.Number() + 1, "the file ends after " + std::to_string(ply - 1) + " of " +
                                                       std::to_string(plies) + " moves");
        const std::string_view written = Trimmed(line);
        const tmove* chosen = nullptr;
        for (const tmove& m : legal)
            if (MoveToLongText(m) == written) {
                chosen = &m;
                break;
            }
        if (chosen == nullptr) {
            if (legal.empty())
                return ReadFailure(lines.Number(), "the game is over before " + Quoted(written) + ": " +
                                                       SideName(SideToMove) + " has no move");
            return ReadFailure(lines.Number(),
                               Quoted(written) + " is not a legal move for " + SideName(SideToMove) + " here");
        }
        const tmove m = *chosen;
        game.Moves.push_back(m);
        MakeMove(m);
        if (!ListLegalMoves(legal))
            return ReadFailure(lines.Number(), "after this move the position has more legal moves than the engine can hold");
    }
    while (lines.Next(line))
        if (!Trimmed(line).empty()) return ReadFailure(lines.Number(), "there is text after the last move");

    tgamefileread result;
    result.Ok = true;
    result.Game = std::move(game);
    return result;
}

// A failed save takes its temporary file with it.
[[noreturn]] void AbandonTemporary(int fd, const std::string& temporary, int error) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    throw IoError(IoErrorCodeOf(error != 0 ? error : EIO));
}

}  // namespace

tgamefileread ReadKvg(std::string_view text) {
    EngineStateKeeper keep;
    return ReadKvgText(text);
}

bool IsPdnFileName(const std::string& path) {
    return path.size() >= 4 && EqualsIgnoringCase(std::string_view(path).substr(path.size() - 4), ".pdn");
}

tgamefileread ReadGameFile(const std::string& path) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) throw IoError(IoErrorCodeOf(errno != 0 ? errno : EIO));
    std::string text;
    char buffer[65536];
    while (text.size() <= MaxGameFileBytes) {
        errno = 0;
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
        text.append(buffer, got);
        if (got < sizeof buffer) break;
    }
    if (std::ferror(file)) {
        const int error = errno != 0 ? errno : EIO;
        std::fclose(file);
        throw IoError(IoErrorCodeOf(error));
    }
    std::fclose(file);
    if (text.size() > MaxGameFileBytes) return ReadFailure(0, "the file is larger than 16 MB; it is not a game");

    const bool kvgByName = path.size() >= 4 && EqualsIgnoringCase(std::string_view(path).substr(path.size() - 4), ".kvg");
    if (IsPdnFileName(path)) return ReadPdn(text);
    if (kvgByName || std::string_view(text).substr(0, KvgHeading.size()) == KvgHeading) return ReadKvg(text);
    return ReadPdn(text);
}

tgamefile RecordedGame() {
    tgamefile game;
    game.StartPosition = StartPosition;
    for (std::int32_t ply = 0; ply < GameLength; ++ply) game.Moves.push_back(Game[ply].Move);
    game.Result = GameResult;
    return game;
}

void LoadGameRecord(const tgamefile& game, std::int32_t blackClock, std::int32_t whiteClock) {
    StartPosition = game.StartPosition;
    SetPosition(StartPosition);
    StartRecord(blackClock, whiteClock);
    for (const tmove& m : game.Moves) {
        MakeMove(m);
        RecordPly(m, blackClock, whiteClock);
    }
}

void WriteFileAtomically(const std::string& path, const std::string& text) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    if (target.filename().empty()) throw IoError(IoInvalidFilename);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) about "." + name.
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    std::string temporary = (folder / hidden).string();

    errno = 0;
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        // Creating a file finds no entry only when the folder is missing.
        throw IoError(errno == ENOENT ? IoInvalidFilename : IoErrorCodeOf(errno != 0 ? errno : EIO));
    }

    // The new file gets the old one's permissions, or those of a new file.
    struct stat old;
    mode_t mode;
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);

    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            AbandonTemporary(fd, temporary, errno);
        }
        written += static_cast<std::size_t>(n);
    }
    // On disk before the rename, so that a crash leaves the old file or the
    // whole new one, never an empty one.
    if (::fsync(fd) != 0) AbandonTemporary(fd, temporary, errno);
    if (::close(fd) != 0) AbandonTemporary(-1, temporary, errno);
    if (std::rename(temporary.c_str(), path.c_str()) != 0) AbandonTemporary(-1, temporary, errno);
}

void SaveGameAs(const std::string& path, const std::string& kvgPlayerName, const tpdnheader& header) {
    const std::string text = IsPdnFileName(path) ? PdnText(RecordedGame(), header) : GameFileText(kvgPlayerName);
    WriteFileAtomically(path, text);
}

}  // namespace korvel

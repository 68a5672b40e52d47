#include "text/record.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/position.h"
#include "text/io.h"

namespace korvel {

std::vector<tgame> Game(InitialRecordEntries);
std::int32_t GamePly;
std::int32_t GameLength;
std::string StartPosition;
tresult GameResult;

namespace {

constexpr const char* FileHeading = "Korvel v 1.04";
constexpr const char* LineEnd = "\r\n";
constexpr int AutoSaveNames = 1000;

std::string GamesFolder(const std::string& appDir) { return appDir + "/games"; }

std::string AutoSaveCandidate(const std::string& appDir, int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return GamesFolder(appDir) + "/autosave" + digits + ".kvg";
}

void AppendLine(std::string& text, const std::string& line) {
    text += line;
    text += LineEnd;
}

}  // namespace

void StartRecord(std::int32_t blackClock, std::int32_t whiteClock) {
    GamePly = 0;
    GameLength = 0;
    GameResult = {};
    tgame& first = Game[0];
    first.Position = StartPosition;
    // Only the squares are reset: the last-move markers look at them, and
    // nothing reads the rest of a move that was never played.
    first.Move.From = 0;
    first.Move.To = 0;
    first.BlackClock = blackClock;
    first.WhiteClock = whiteClock;
}

bool RecordPly(const tmove& m, std::int32_t blackClock, std::int32_t whiteClock) {
    const std::int32_t k = GamePly;
    GamePly = k + 1;

    const bool repeatsRecord =
        k < GameLength && MoveToLongText(Game[k].Move) == MoveToLongText(m);
    // Replaying the recorded move steps forward through the record: the
    // clocks it holds for the next position are the game's, not the ones
    // that stood still while the player looked back.
    if (repeatsRecord) return false;
    GameLength = k + 1;
    GameResult = {};

    // The record grows with the game; a long game is never cut short.
    if (static_cast<std::size_t>(GamePly) >= Game.size()) Game.resize(Game.size() * 2);

    Game[GamePly].Position = PositionToString();
    Game[k].Move = m;
    Game[GamePly].BlackClock = blackClock;
    Game[GamePly].WhiteClock = whiteClock;
    return true;
}

std::string GameFileText(const std::string& playerName) {
    std::string text;
    AppendLine(text, FileHeading);
    AppendLine(text, StartPosition);
    AppendLine(text, playerName);
    AppendLine(text, std::to_string(ComputerSide));
    AppendLine(text, std::to_string(ControlMode));
    AppendLine(text, std::to_string(TimeMinutes));
    AppendLine(text, std::to_string(MaxDepth));
    AppendLine(text, std::to_string(ComputerSide));
    AppendLine(text, std::to_string(GameLength));
    for (std::int32_t ply = 1; ply <= GameLength; ++ply)
        AppendLine(text, MoveToLongText(Game[ply - 1].Move));
    return text;
}

std::string IoErrorText(int code) {
    switch (code) {
        case IoFileNotFound: return "File not found";
        case IoInvalidFilename: return "Invalid filename";
        case IoTooManyOpenFiles: return "Too many open files";
        case IoAccessDenied: return "File access denied";
        case IoReadBeyondEnd: return "Read beyond end of file";
        case IoDiskFull: return "Disk full";
        case IoInvalidNumericInput: return "Invalid numeric input";
        default: return "I/O error " + std::to_string(code);
    }
}

int IoErrorCodeOf(int error) {
    switch (error) {
        case ENOENT: return IoFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case EINVAL: return IoInvalidFilename;
        case EMFILE:
        case ENFILE: return IoTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR: return IoAccessDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return IoDiskFull;
        default: return error;
    }
}

std::string NextAutoSaveName(const std::string& appDir) {
    for (int number = 0; number < AutoSaveNames; ++number) {
        const std::string candidate = AutoSaveCandidate(appDir, number);
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec)) return candidate;
    }
    return AutoSaveCandidate(appDir, AutoSaveNames - 1);
}

void SaveGameFile(const std::string& path, const std::string& text) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        // Opening for writing only finds no entry when the folder is missing.
        throw IoError(errno == ENOENT ? IoInvalidFilename : IoErrorCodeOf(errno));
    }
    // Unbuffered, one write per line: after a failure the file holds exactly
    // the lines written before it.
    std::setvbuf(file, nullptr, _IONBF, 0);
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        end = end == std::string::npos ? text.size() : end + 1;
        errno = 0;
        if (std::fwrite(text.data() + begin, 1, end - begin, file) != end - begin) {
            const int error = errno;
            std::fclose(file);
            throw IoError(IoErrorCodeOf(error != 0 ? error : EIO));
        }
        begin = end;
    }
    errno = 0;
    if (std::fclose(file) != 0) throw IoError(IoErrorCodeOf(errno != 0 ? errno : EIO));
}

std::string AutoSaveGame(const std::string& appDir, const std::string& playerName) {
    // A missing folder would lose the game; make it (a failure to do so shows
    // up as the open error below).
    std::error_code ec;
    std::filesystem::create_directory(GamesFolder(appDir), ec);
    const std::string name = NextAutoSaveName(appDir);
    SaveGameFile(name, GameFileText(playerName));
    return name;
}

}  // namespace korvel

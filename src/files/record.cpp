#include "files/record.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/position.h"
#include "files/durablefile.h"
#include "notation/io.h"

namespace korvel {

namespace {

constexpr const char* FileHeading = "Korvel v 1.04";
constexpr const char* LineEnd = "\r\n";
// Numbers go on past 999 (autosave1000.kvg); a bound only so that a folder
// that takes no name at all cannot keep a save trying for ever.
constexpr int AutoSaveNames = 10'000'000;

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

GameRecord::GameRecord() : entries_(InitialRecordEntries) {}

void GameRecord::Start(const std::string& startPosition, std::int32_t blackClock, std::int32_t whiteClock) {
    startPosition_ = startPosition;
    ply_ = 0;
    length_ = 0;
    result_ = {};
    GameEntry& first = entries_[0];
    first.Position = startPosition;
    // Only the squares are reset: the last-move markers look at them, and
    // nothing reads the rest of a move that was never played.
    first.NextMove.From = 0;
    first.NextMove.To = 0;
    first.BlackClock = blackClock;
    first.WhiteClock = whiteClock;
}

bool GameRecord::RecordPly(const Move& m, const std::string& positionAfter, std::int32_t blackClock,
                           std::int32_t whiteClock) {
    const std::int32_t k = ply_;
    ply_ = k + 1;

    const auto at = [this](std::int32_t ply) -> GameEntry& { return entries_[static_cast<std::size_t>(ply)]; };
    const bool repeatsRecord = k < length_ && MoveToLongText(at(k).NextMove) == MoveToLongText(m);
    // Replaying the recorded move steps forward through the record: the
    // clocks it holds for the next position are the game's, not the ones
    // that stood still while the player looked back.
    if (repeatsRecord) return false;
    length_ = k + 1;
    result_ = {};

    // The record grows with the game; a long game is never cut short.
    if (static_cast<std::size_t>(ply_) >= entries_.size()) entries_.resize(entries_.size() * 2);

    at(ply_).Position = positionAfter;
    at(k).NextMove = m;
    at(ply_).BlackClock = blackClock;
    at(ply_).WhiteClock = whiteClock;
    return true;
}

std::string KvgText(const GameFile& game) {
    // A line break in the name would shift every line after it and make the
    // file unreadable; the name loses its line breaks instead.
    std::string name = game.PlayerName;
    std::erase_if(name, [](char c) { return c == '\r' || c == '\n'; });
    std::string text;
    AppendLine(text, FileHeading);
    AppendLine(text, game.StartPosition);
    AppendLine(text, name);
    AppendLine(text, std::to_string(game.ComputerSide));
    AppendLine(text, std::to_string(game.ControlMode));
    AppendLine(text, std::to_string(game.TimeMinutes));
    AppendLine(text, std::to_string(game.MaxDepth));
    AppendLine(text, std::to_string(game.ComputerSide));
    AppendLine(text, std::to_string(game.Moves.size()));
    for (const Move& m : game.Moves) AppendLine(text, MoveToLongText(m));
    return text;
}

std::string GamesFolder(const std::string& root) { return root + "/games"; }

std::string NextAutoSaveName(const std::string& appDir) {
    for (int number = 0; number < AutoSaveNames; ++number) {
        const std::string candidate = AutoSaveCandidate(appDir, number);
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) return candidate;
    }
    return AutoSaveCandidate(appDir, AutoSaveNames);
}

void SaveGameFile(const std::string& path, const std::string& text) { WriteFileAtomically(path, text); }

std::string AutoSaveText(const std::string& appDir, const std::string& text) {
    // The number is taken only by a whole file, and only while it is free:
    // a second program saving at the same moment takes the next one, and a
    // crash leaves no half-written game under a number. No game saved
    // earlier is ever replaced.
    PreparedFile file(GamesFolder(appDir), "autosave", text);
    for (int number = 0; number < AutoSaveNames; ++number) {
        const std::string candidate = AutoSaveCandidate(appDir, number);
        if (file.TakeFreeName(candidate)) return candidate;
    }
    throw IoError::FromSystem(EEXIST);
}

std::string AutoSaveGame(const std::string& appDir, const std::string& kvgText) {
    // A missing folder would lose the game; make it (a failure to do so shows
    // up as the error of the save itself).
    std::error_code ec;
    std::filesystem::create_directory(GamesFolder(appDir), ec);
    return AutoSaveText(appDir, kvgText);
}

}  // namespace korvel

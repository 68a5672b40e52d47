#include "files/record.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/position.h"
#include "files/durablefile.h"
#include "notation/io.h"
#include "files/gameboard.h"

namespace korvel {

std::vector<GameEntry> Game(InitialRecordEntries);
std::int32_t GamePly;
std::int32_t GameLength;
std::string StartPosition;
GameOutcome GameResult;

std::uint8_t ComputerSide = 1;
std::uint8_t ControlMode = 1;
std::int32_t TimeMinutes = 5;
std::uint8_t MaxDepth = 99;
std::string PlayerName;
std::uint8_t RandomOpening;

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

void StartRecord(std::int32_t blackClock, std::int32_t whiteClock) {
    GamePly = 0;
    GameLength = 0;
    GameResult = {};
    GameEntry& first = Game[0];
    first.Position = StartPosition;
    // Only the squares are reset: the last-move markers look at them, and
    // nothing reads the rest of a move that was never played.
    first.NextMove.From = 0;
    first.NextMove.To = 0;
    first.BlackClock = blackClock;
    first.WhiteClock = whiteClock;
}

bool RecordPly(const Move& m, std::int32_t blackClock, std::int32_t whiteClock) {
    const std::int32_t k = GamePly;
    GamePly = k + 1;

    const bool repeatsRecord =
        k < GameLength && MoveToLongText(Game[k].NextMove) == MoveToLongText(m);
    // Replaying the recorded move steps forward through the record: the
    // clocks it holds for the next position are the game's, not the ones
    // that stood still while the player looked back.
    if (repeatsRecord) return false;
    GameLength = k + 1;
    GameResult = {};

    // The record grows with the game; a long game is never cut short.
    if (static_cast<std::size_t>(GamePly) >= Game.size()) Game.resize(Game.size() * 2);

    Game[GamePly].Position = PositionToString();
    Game[k].NextMove = m;
    Game[GamePly].BlackClock = blackClock;
    Game[GamePly].WhiteClock = whiteClock;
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

std::string GameFileText(const std::string& playerName) {
    GameFile game;
    game.StartPosition = StartPosition;
    for (std::int32_t ply = 0; ply < GameLength; ++ply) game.Moves.push_back(Game[ply].NextMove);
    game.HasSettings = true;
    game.PlayerName = playerName;
    game.ComputerSide = ComputerSide;
    game.ControlMode = ControlMode;
    game.TimeMinutes = TimeMinutes;
    game.MaxDepth = MaxDepth;
    return KvgText(game);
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

std::string AutoSaveGame(const std::string& appDir, const std::string& playerName) {
    // A missing folder would lose the game; make it (a failure to do so shows
    // up as the error of the save itself).
    std::error_code ec;
    std::filesystem::create_directory(GamesFolder(appDir), ec);
    return AutoSaveText(appDir, GameFileText(playerName));
}

}  // namespace korvel

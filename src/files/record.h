// The game record and the auto-saved game files.
//
// The record holds every ply of the game in progress with the position and
// both clocks after it. It grows with the game instead of stopping at a fixed
// length, so a very long game is still saved whole. A game left behind is
// written to the next free games/autosaveNNN.kvg (three digits or more).
//
// A save writes the whole file under a temporary name and only then gives it
// its own (durablefile.h): a crash, a full disk or a second program saving at
// the same moment never leaves a partial game under a numbered name, nor
// takes a number another save holds. File errors are raised as IoError, so
// the window can stop the operation that asked for the save and name the
// fault.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/pieces_and_moves.h"
#include "notation/gamedata.h"
#include "files/ioerror.h"
#include "notation/result.h"

namespace korvel {

// Entry k stands for the position after k plies: its move is the move of ply
// k + 1, its clocks are the clocks when ply k was completed.
struct GameEntry {
    std::string Position;
    Move NextMove;
    std::int32_t BlackClock;
    std::int32_t WhiteClock;
};

// Entries at GameLength and beyond are left over from earlier games and never
// count as moves of this one.
extern std::vector<GameEntry> Game;
extern std::int32_t GamePly;
extern std::int32_t GameLength;
extern std::string StartPosition;
// How the game recorded up to GameLength ended; None while it goes on. Cutting
// the record drops it: the cut game has not ended yet.
extern GameOutcome GameResult;

// The settings of the game in progress, chosen in the New game dialog or read
// with an opened game, and written into its file with the record. The game
// unit sets them (game/flow.h); they are the game's, not the engine's.
extern std::uint8_t ComputerSide;  // 0 White, 1 Black, 2 neither
extern std::uint8_t ControlMode;   // 1 time control, 2 depth control
extern std::int32_t TimeMinutes;
extern std::uint8_t MaxDepth;
extern std::string PlayerName;     // UTF-8
extern std::uint8_t RandomOpening;

constexpr int InitialRecordEntries = 1024;

// Empties the record for a game starting from StartPosition (already set)
// with the clocks at their starting values.
void StartRecord(std::int32_t blackClock, std::int32_t whiteClock);

// Records m as the next ply, after it was made on the board. Returns true when
// the record was cut at this ply (any longer record beyond it is dropped, and
// GameResult with it), false when m repeats the move the record already held
// here; then the record is left as it was and only GamePly steps forward.
bool RecordPly(const Move& m, std::int32_t blackClock, std::int32_t whiteClock);

// The .kvg text of a game, CRLF line ends; the player's name (already in the
// file's single-byte code page) without any line break it may hold.
std::string KvgText(const GameFile& game);

// The .kvg text of the record under the settings in force. playerName is
// already in the file's single-byte code page.
std::string GameFileText(const std::string& playerName);

// The folder beneath root that holds the saved games.
std::string GamesFolder(const std::string& root);

// The first free name games/autosave000.kvg, autosave001.kvg, ...
// beneath appDir as of now; past autosave999.kvg come autosave1000.kvg and
// on.
std::string NextAutoSaveName(const std::string& appDir);

// Replaces the file at path with text whole, or leaves it as it was and
// throws IoError.
void SaveGameFile(const std::string& path, const std::string& text);

// Saves text under the first number from 000 on that is free when the whole
// file is ready (1000 and on after 999); it never replaces a file. The
// games folder must exist. Returns the name written. Throws IoError.
std::string AutoSaveText(const std::string& appDir, const std::string& text);

// Saves the record so, creating the games folder when it is missing.
// Returns the name written. Throws IoError.
std::string AutoSaveGame(const std::string& appDir, const std::string& playerName);

}  // namespace korvel

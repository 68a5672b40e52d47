// The game record and the auto-saved game files.
//
// The record holds every ply of the game in progress with the position and
// both clocks after it. It grows with the game instead of stopping at a fixed
// length, so a very long game is still saved whole. A game left behind is
// written to the next free games/autosaveNNN.kvg; nothing reads these files.
//
// File errors are raised as IoError carrying the run-time error code, so the
// window can stop the operation that asked for the save and name the fault.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/vars.h"
#include "text/result.h"

namespace korvel {

// Entry k stands for the position after k plies: its move is the move of ply
// k + 1, its clocks are the clocks when ply k was completed.
struct tgame {
    std::string Position;
    tmove Move;
    std::int32_t BlackClock;
    std::int32_t WhiteClock;
};

// Entries at GameLength and beyond are left over from earlier games and never
// count as moves of this one.
extern std::vector<tgame> Game;
extern std::int32_t GamePly;
extern std::int32_t GameLength;
extern std::string StartPosition;
// How the game recorded up to GameLength ended; None while it goes on. Cutting
// the record drops it: the cut game has not ended yet.
extern tresult GameResult;

constexpr int InitialRecordEntries = 1024;

// Empties the record for a game starting from StartPosition (already set)
// with the clocks at their starting values.
void StartRecord(std::int32_t blackClock, std::int32_t whiteClock);

// Records m as the next ply, after it was made on the board. Returns true when
// the record was cut at this ply (any longer record beyond it is dropped, and
// GameResult with it), false when m repeats the move the record already held
// here; then the record is left as it was and only GamePly steps forward.
bool RecordPly(const tmove& m, std::int32_t blackClock, std::int32_t whiteClock);

// The whole text of a game file, CRLF line ends. playerName is already in the
// file's single-byte code page.
std::string GameFileText(const std::string& playerName);

// Error codes of the file layer and their texts.
constexpr int IoFileNotFound = 2;
constexpr int IoInvalidFilename = 3;
constexpr int IoTooManyOpenFiles = 4;
constexpr int IoAccessDenied = 5;
constexpr int IoReadBeyondEnd = 100;
constexpr int IoDiskFull = 101;
constexpr int IoInvalidNumericInput = 106;

std::string IoErrorText(int code);
// The code for a C library errno value.
int IoErrorCodeOf(int error);

class IoError : public std::runtime_error {
public:
    explicit IoError(int code) : std::runtime_error(IoErrorText(code)), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// The first free name games/autosave000.kvg .. autosave999.kvg beneath
// appDir; when all thousand exist, autosave999.kvg (overwritten).
std::string NextAutoSaveName(const std::string& appDir);

// Writes text to path, replacing any file there. Lines written before a
// failure stay in the file. Throws IoError.
void SaveGameFile(const std::string& path, const std::string& text);

// Saves the record to the next free name, creating the games folder when it
// is missing. Returns the name written. Throws IoError.
std::string AutoSaveGame(const std::string& appDir, const std::string& playerName);

}  // namespace korvel

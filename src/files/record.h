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
#include "files/ioerror.h"
#include "notation/gamedata.h"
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

constexpr int InitialRecordEntries = 1024;

// One game's record: every ply from its start position, the ply shown and
// how the game ended. Entries at Length() and beyond are left over from a
// longer record and never count as moves of this one.
class GameRecord {
public:
    GameRecord();

    // Empties the record for a game starting from startPosition with the
    // clocks at their starting values.
    void Start(const std::string& startPosition, std::int32_t blackClock, std::int32_t whiteClock);
    // Records m as the next ply, made on the board, which now stands at
    // positionAfter. Returns true when the record was cut at this ply (any
    // longer record beyond it is dropped, and Result with it), false when m
    // repeats the move the record already held here; then the record is
    // left as it was and only Ply steps forward.
    bool RecordPly(const Move& m, const std::string& positionAfter, std::int32_t blackClock, std::int32_t whiteClock);

    // Entry k, 0 <= k <= Length().
    const GameEntry& operator[](std::int32_t k) const { return entries_[static_cast<std::size_t>(k)]; }
    // The ply shown: the position after that many plies.
    std::int32_t Ply() const { return ply_; }
    // Shows the position after ply plies, 0 <= ply <= Length().
    void ShowPly(std::int32_t ply) { ply_ = ply; }
    std::int32_t Length() const { return length_; }
    const std::string& StartPosition() const { return startPosition_; }
    bool WhiteMovesFirst() const { return startPosition_.empty() || startPosition_.back() != 'b'; }
    // How the game recorded up to Length ended; None while it goes on.
    // Cutting the record drops it: the cut game has not ended yet.
    const GameOutcome& Result() const { return result_; }
    void SetResult(const GameOutcome& result) { result_ = result; }

private:
    std::vector<GameEntry> entries_;
    std::int32_t ply_ = 0;
    std::int32_t length_ = 0;
    std::string startPosition_;
    GameOutcome result_;
};

// The .kvg text of a game, CRLF line ends; the player's name (already in the
// file's single-byte code page) without any line break it may hold.
std::string KvgText(const GameFile& game);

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

// Saves the .kvg text so, creating the games folder when it is missing.
// Returns the name written. Throws IoError.
std::string AutoSaveGame(const std::string& appDir, const std::string& kvgText);

}  // namespace korvel

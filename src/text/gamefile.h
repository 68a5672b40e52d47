// Opening and saving whole games: the program's own .kvg files, the choice
// between .kvg and PDN (pdn.h) when a file is opened or saved, and the game
// record as a game.
//
// The .kvg reader checks every move against the legal moves of its position
// and either returns the whole game or names the line and the problem; it
// never touches the game record. To check the moves it borrows the engine's
// board and ply 0's move list, and puts both back as it found them (board,
// side to move, counts, key, ply 0's moves), whatever the outcome.
//
// Files are written to a temporary name in the same folder and renamed over
// the target, so a failed save never leaves a half-written file where a good
// one stood.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/gamedata.h"
#include "text/pdn.h"

namespace korvel {

// The .kvg text as SaveGameFile writes it; CRLF or LF line ends.
tgamefileread ReadKvg(std::string_view text);

// True when the name ends in ".pdn" (any case).
bool IsPdnFileName(const std::string& path);

// Reads a game file: PDN for *.pdn, .kvg for *.kvg, otherwise .kvg when the
// text starts with the .kvg heading and PDN when it does not. Throws IoError
// when the file cannot be read.
tgamefileread ReadGameFile(const std::string& path);

// The record as a game: StartPosition, the moves of Game[0..GameLength) and
// GameResult.
tgamefile RecordedGame();

// Makes game the record (StartPosition, Game, GamePly = GameLength = its
// plies), every entry with the given clocks, and leaves the board at its last
// position. The move lists are not generated.
void LoadGameRecord(const tgamefile& game, std::int32_t blackClock, std::int32_t whiteClock);

// Writes text to a temporary file beside path, then renames it over path.
// On failure path is left as it was and IoError is thrown.
void WriteFileAtomically(const std::string& path, const std::string& text);

// Saves the record: PDN when the name ends in .pdn, else the .kvg text of
// GameFileText (kvgPlayerName already in Windows-1251). Throws IoError.
void SaveGameAs(const std::string& path, const std::string& kvgPlayerName, const tpdnheader& header);

}  // namespace korvel

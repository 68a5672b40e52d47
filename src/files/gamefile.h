// Opening and saving whole games: the program's own .kvg files, the choice
// between .kvg and PDN (pdn.h) when a file is opened or saved, and the game
// record as a game.
//
// The .kvg reader checks every move against the legal moves of its position
// and either returns the whole game or names the line and the problem. Like
// every reader and writer here it works on values and a board of its own:
// it never touches the game record nor the program's board, and may run on
// several threads at once. Only the last three functions below, which move
// a game into and out of the record, belong to the thread that runs the
// program's game.
//
// Only regular files are read, of at most MaxGameFileBytes: a pipe, device or
// folder is refused at once. Files are written whole or not at all
// (durablefile.h), so a failed save never leaves a half-written file where a
// good one stood.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/position.h"
#include "files/durablefile.h"
#include "files/ioerror.h"
#include "files/record.h"
#include "notation/gamedata.h"
#include "notation/pdn.h"
#include "notation/pdngames.h"

namespace korvel {

// The .kvg text as SaveGameFile writes it; CR LF, LF or CR line ends, with or
// without a UTF-8 byte order mark.
GameFileRead ReadKvg(std::string_view text);

// True when the name ends in ".pdn" (any case).
bool IsPdnFileName(const std::string& path);

// Reads a game file: PDN for *.pdn, .kvg for *.kvg, otherwise .kvg when the
// text starts with the .kvg heading and PDN when it does not. Of a PDN file
// with many games, game number `game` (from 0); a .kvg file holds one. A name
// that is no regular file, a file larger than MaxGameFileBytes, or one in
// UTF-16 (Problem Utf16Refusal, codepage.h), is refused as a whole (line 0).
// A PDN file is read in its encoding (DecodePdnBytes, pdnencoding.h), and
// Warning says what of it could not be. Throws IoError when the file cannot
// be read.
GameFileRead ReadGameFile(const std::string& path, std::size_t game = 0);

// The games of a game file, for choosing one: every game of a PDN file, the
// one game of a .kvg file (its settings name no players). Empty when the file
// holds no game; ReadGameFile then names the problem. Throws IoError.
std::vector<PdnGameInfo> ListGamesInFile(const std::string& path);

// Every game of a game file, read and checked: the games of a PDN file in
// their order, the one of a .kvg file. A file that holds no game gives one
// failed read naming the problem, as ReadGameFile would. Each read has the
// file's Warning. Throws IoError.
std::vector<GameFileRead> ReadGamesInFile(const std::string& path);

// A game given as text (pasted): .kvg when it starts with the .kvg heading,
// else the first game of PDN.
GameFileRead ReadGameText(std::string_view text);

// Adds gameText, a PDN game, at the end of the PDN file at path, or makes the
// file when there is none; the games in it stay as they were, the new one
// after a blank line, in the encoding the file is read in. The file is
// replaced whole (WriteFileAtomically). Throws IoError on a file error,
// std::invalid_argument when the path is no .pdn name or the file is larger
// than 16 MB, in UTF-16, holds no PDN game that reads, or is in an encoding
// that lacks a letter of the game.
void AppendPdnGame(const std::string& path, const std::string& gameText);

// The position string after the last ply of a game read from a file.
std::string FinalPosition(const GameFile& game);

// The PDN tags of a game read from a file: its own roster from PDN; from a
// .kvg file, the player's name (as UTF-8) on the side or sides the user
// played and "Korvel" on the computer's, the date unknown.
PdnHeader PdnHeaderOf(const GameFile& game);

// Writes a game read from a file to path, as PDN for a .pdn name and as .kvg
// otherwise (PDN keeps no settings: two players, the defaults of GameFile),
// whole or not at all. Throws IoError, or std::invalid_argument when the
// game holds a move that is not legal.
void WriteGameFile(const std::string& path, const GameFile& game);

// The record as a game: its start position, the moves up to its length and
// its result.
GameFile RecordedGame(const GameRecord& record);

// Makes game the record (its ply and length its plies), every entry with the
// given clocks, and leaves board at its last position. The move lists are
// not generated.
void LoadGameRecord(const GameFile& game, std::int32_t blackClock, std::int32_t whiteClock, GameRecord& record,
                    Position& board);

// Saves game: PDN under header when the name ends in .pdn, else .kvg with
// the game's settings (its player's name already in Windows-1251). Throws
// IoError.
void SaveGameAs(const std::string& path, const GameFile& game, const PdnHeader& header);

}  // namespace korvel

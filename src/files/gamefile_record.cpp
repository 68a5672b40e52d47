// The record as a game and a game as the record. Unlike the readers and
// writers beside them (gamefile.cpp), which work on values, these belong to
// the program's one game: its record (record.h) and the board it is shown on
// (gameboard.h), on the thread that runs it.
#include "files/gamefile.h"

#include <string>

#include "files/gameboard.h"
#include "files/record.h"

namespace korvel {

GameFile RecordedGame() {
    GameFile game;
    game.StartPosition = StartPosition;
    for (std::int32_t ply = 0; ply < GameLength; ++ply) game.Moves.push_back(Game[ply].NextMove);
    game.Result = GameResult;
    return game;
}

void LoadGameRecord(const GameFile& game, std::int32_t blackClock, std::int32_t whiteClock) {
    StartPosition = game.StartPosition;
    SetPosition(StartPosition);
    StartRecord(blackClock, whiteClock);
    for (const Move& m : game.Moves) {
        MakeMove(m);
        RecordPly(m, blackClock, whiteClock);
    }
}

void SaveGameAs(const std::string& path, const std::string& kvgPlayerName, const PdnHeader& header) {
    const std::string text = IsPdnFileName(path) ? PdnText(RecordedGame(), header) : GameFileText(kvgPlayerName);
    WriteFileAtomically(path, text);
}

}  // namespace korvel

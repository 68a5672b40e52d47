// The record as a game and a game as the record, on a board of the caller's.
#include "files/gamefile.h"

#include <string>

#include "engine/move.h"
#include "engine/position.h"
#include "files/record.h"

namespace korvel {

GameFile RecordedGame(const GameRecord& record) {
    GameFile game;
    game.StartPosition = record.StartPosition();
    for (std::int32_t ply = 0; ply < record.Length(); ++ply) game.Moves.push_back(record[ply].NextMove);
    game.Result = record.Result();
    return game;
}

void LoadGameRecord(const GameFile& game, std::int32_t blackClock, std::int32_t whiteClock, GameRecord& record,
                    Position& board) {
    SetPosition(board, game.StartPosition);
    record.Start(game.StartPosition, blackClock, whiteClock);
    for (const Move& m : game.Moves) {
        MakeMove(board, m);
        record.RecordPly(m, PositionToString(board), blackClock, whiteClock);
    }
}

void SaveGameAs(const std::string& path, const GameFile& game, const PdnHeader& header) {
    const std::string text = IsPdnFileName(path) ? PdnText(game, header) : KvgText(game);
    WriteFileAtomically(path, text);
}

}  // namespace korvel

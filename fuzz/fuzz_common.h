// Shared by the game file fuzzers: the engine set up once, and checks that
// turn a wrong answer into a crash the fuzzer keeps.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/keys.h"
#include "engine/move.h"
#include "engine/pieces_and_moves.h"
#include "engine/position.h"
#include "files/gamefile.h"
#include "files/record.h"
#include "notation/io.h"
#include "notation/pdn.h"

namespace korvel::fuzz {

inline void Check(bool condition) {
    if (!condition) __builtin_trap();
}

inline void SetUpEngine() { DrawPieceKeys(1); }

inline bool SameMoves(const GameFile& a, const GameFile& b) {
    if (a.StartPosition != b.StartPosition || a.Moves.size() != b.Moves.size()) return false;
    for (std::size_t i = 0; i < a.Moves.size(); ++i)
        if (MoveToLongText(a.Moves[i]) != MoveToLongText(b.Moves[i]) || a.Moves[i].Promotes != b.Moves[i].Promotes)
            return false;
    return true;
}

// PDN names a capture by its squares, not by the order of the pieces it
// takes: a move read back may take the same pieces in another order. The
// positions after every ply are what must agree.
inline bool SamePositions(const GameFile& a, const GameFile& b) {
    if (a.StartPosition != b.StartPosition || a.Moves.size() != b.Moves.size()) return false;
    Position board;
    SetPosition(board, a.StartPosition);
    bool same = true;
    for (std::size_t i = 0; i < a.Moves.size() && same; ++i) {
        MakeMove(board, a.Moves[i]);
        const std::string after = PositionToString(board);
        UnmakeMove(board, a.Moves[i]);
        MakeMove(board, b.Moves[i]);
        same = PositionToString(board) == after;
    }
    return same;
}

// A game a reader accepted must come back the same from both writers, also
// through the record.
inline void CheckReadGame(const GameFileRead& read) {
    if (!read.Ok) {
        Check(!read.Problem.empty());
        return;
    }
    const GameFileRead pdn = ReadPdn(PdnText(read.Game, PdnHeader{}));
    Check(pdn.Ok && SamePositions(pdn.Game, read.Game));
    GameRecord record;
    Position board;
    LoadGameRecord(read.Game, 0, 0, record, board);
    GameFile saved = RecordedGame(record);
    saved.HasSettings = true;
    saved.PlayerName = "name";
    const GameFileRead kvg = ReadKvg(KvgText(saved));
    Check(kvg.Ok && SameMoves(kvg.Game, read.Game));
}

}  // namespace korvel::fuzz

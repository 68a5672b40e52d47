// A board for the tests below the game: one position and its move lists,
// with the engine's functions bound to it, so that a test reads Board[x],
// SideToMove, MakeMove(m), GenerateMoves(0), MoveList[i]. The program has no
// such board: each game owns its own (game/flow.h).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/eval.h"
#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"
#include "search/sort.h"

namespace korvel {

inline Position GameBoard;
inline MoveStack GameMoves;

inline std::uint8_t (&Board)[BoardStorage] = GameBoard.Board;
inline std::uint8_t& SideToMove = GameBoard.SideToMove;
inline std::uint8_t& WhiteCount = GameBoard.WhiteCount;
inline std::uint8_t& BlackCount = GameBoard.BlackCount;
inline std::uint64_t& HashKey = GameBoard.HashKey;
inline Move (&MoveList)[MoveListPlies * MaxMovesPerPly + 1] = GameMoves.MoveList;
inline std::int32_t (&MoveListEnd)[MoveListPlies + 1] = GameMoves.MoveListEnd;
inline std::int32_t (&MoveScore)[MoveListPlies * MaxMovesPerPly + 2] = GameMoves.MoveScore;

inline void SetPosition(std::string_view text) { SetPosition(GameBoard, text); }
inline void SetStartPosition() { SetStartPosition(GameBoard); }
inline std::string PositionToString() { return PositionToString(GameBoard); }
inline PieceCounts CountPiecesOnBoard() { return CountPiecesOnBoard(GameBoard); }
inline std::uint64_t ComputeHashKey() { return ComputeHashKey(GameBoard); }
inline void MakeMove(const Move& m) { MakeMove(GameBoard, m); }
inline void UnmakeMove(const Move& m) { UnmakeMove(GameBoard, m); }
inline std::int32_t Evaluate() { return Evaluate(GameBoard); }
inline int CountLegalMoves() { return CountLegalMoves(GameBoard); }
inline void GenerateCaptures(int ply) { GenerateCaptures(GameBoard, GameMoves, ply); }
inline void GenerateQuiet(int ply) { GenerateQuiet(GameBoard, GameMoves, ply); }
inline void GenerateLegal(int ply) { GenerateLegal(GameBoard, GameMoves, ply); }
inline std::uint64_t Perft(int depth, int ply) { return Perft(GameBoard, GameMoves, depth, ply); }
// The order of search/sort.h for a caller outside a search.
inline void GenerateMoves(int ply) { GenerateMoves(GameBoard, GameMoves, ply); }

namespace test {

// The moves stored for a ply, in list order.
inline std::vector<Move> MovesOfPly(int ply) {
    return std::vector<Move>(MoveList + ply * MaxMovesPerPly + 1, MoveList + MoveListEnd[ply] + 1);
}

// Legal moves in generation order: captures if there are any, else quiet moves.
inline std::vector<Move> LegalMoves(int ply) {
    GenerateCaptures(ply);
    if (MoveListEnd[ply] == ply * MaxMovesPerPly) GenerateQuiet(ply);
    return MovesOfPly(ply);
}

// Everything MakeMove/UnmakeMove may touch apart from the key, byte for byte:
// the board with its padding, then side to move and both counts.
using Snapshot = std::array<std::uint8_t, BoardStorage + 3>;

inline Snapshot TakeSnapshot() {
    Snapshot snapshot{};
    std::memcpy(snapshot.data(), Board, BoardStorage);
    snapshot[BoardStorage] = SideToMove;
    snapshot[BoardStorage + 1] = WhiteCount;
    snapshot[BoardStorage + 2] = BlackCount;
    return snapshot;
}

}  // namespace test

}  // namespace korvel

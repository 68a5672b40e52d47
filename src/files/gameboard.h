// The program's board: the one position that the game and the window
// replay, show and check moves on, with its move lists.
//
// It belongs to the thread that runs the game (the window's). No search ever
// touches it: a search copies the position into its own Worker
// (search/think.h); nor does a game file's reader or writer, which walks its
// game on a board of its own (notation/gamecheck.h). The names below are the engine's, bound to this board,
// so that the code above the search reads as it always has: Board[x],
// SideToMove, MakeMove(m), GenerateMoves(0), MoveList[i].
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/eval.h"
#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"
#include "search/sort.h"

namespace korvel {

extern Position GameBoard;
extern MoveStack GameMoves;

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

}  // namespace korvel

// Process-wide state shared by the engine, the search and the window.
//
// The engine keeps exactly one position and one set of per-ply move lists,
// all of fixed size, so that the search never allocates. Everything here
// belongs to the program's one thread.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

// Piece codes and their bits. A colour test looks at the colour bits; an
// occupancy test looks at the whole byte, so a border cell counts as taken.
constexpr std::uint8_t Empty = 0;
constexpr std::uint8_t WhiteMan = 1;
constexpr std::uint8_t BlackMan = 2;
constexpr std::uint8_t WhiteKing = 5;
constexpr std::uint8_t BlackKing = 6;
constexpr std::uint8_t OffBoard = 128;

constexpr std::uint8_t WhiteBit = 1;
constexpr std::uint8_t BlackBit = 2;
constexpr std::uint8_t KingBit = 4;

constexpr int BoardCells = 45;
// Three bytes of padding after the last cell let the board be read in
// 16-byte blocks; they stay 0 and are never a cell.
constexpr int BoardStorage = 48;
constexpr int MaxMovesPerPly = 100;
constexpr int MaxCaptured = 12;
constexpr int MoveListPlies = 99;  // plies 0..98 own a slice of MoveList
constexpr int MaxSearchPly = 99;   // the capture search evaluates from here on

// One move of either side, quiet or capturing. Captured entries at and beyond
// CaptureCount are stale and never read.
struct tmove {
    std::uint8_t From;
    std::uint8_t To;
    std::uint8_t Promotes;
    std::uint8_t Captured[MaxCaptured];
    std::uint8_t CapturedPieces[MaxCaptured];
    std::uint8_t CaptureCount;
};
static_assert(sizeof(tmove) == 28, "a move is a flat 28-byte record");

// The position.
alignas(16) extern std::uint8_t Board[BoardStorage];
extern std::uint8_t SideToMove;  // 0 White, 1 Black
extern std::uint8_t WhiteCount;
extern std::uint8_t BlackCount;
extern std::uint64_t HashKey;

// Ply p owns MoveList records p*100+1 .. p*100+100; record 0 is never used.
extern tmove MoveList[MoveListPlies * MaxMovesPerPly + 1];
extern std::int32_t MoveListEnd[MoveListPlies + 1];
// One spare slot past the last ply's slice for the sort's end marker.
extern std::int32_t MoveScore[MoveListPlies * MaxMovesPerPly + 2];

// Game settings, chosen in the New game dialog.
extern std::uint8_t ComputerSide;  // 0 White, 1 Black, 2 neither
extern std::uint8_t ControlMode;   // 1 time control, 2 depth control
extern std::int32_t TimeMinutes;
extern std::uint8_t MaxDepth;
extern std::string PlayerName;
extern std::uint8_t RandomOpening;

// Shared search state.
extern bool StopSearch;
extern bool AnalysisMode;
extern bool Thinking;
extern std::int64_t NodeCount;  // 64 bits: a long analysis passes 2^31 nodes
extern std::int32_t ThinkTime;   // ms since the search started, as last measured
extern std::int32_t TimeBudget;  // ms the search may take
extern std::int32_t ThinkClock;  // ms on the clock of the side to move

// Folder the program's data is found in (the book and the pictures).
extern std::string AppDir;
// Folder whose games/ receives the saved games; AppDir when empty.
extern std::string GamesRoot;

// The run's pseudo-random source. Seeded from the clock by default; a fixed
// seed makes keys and random openings reproducible for tests and bench.
void Randomize();
void RandSeed(std::uint64_t seed);
// A uniform integer in 0 .. n-1 (n >= 1).
std::uint32_t Random(std::uint32_t n);

}  // namespace korvel

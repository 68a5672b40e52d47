#include "engine/vars.h"

#include <chrono>

namespace korvel {

alignas(16) std::uint8_t Board[BoardStorage];
std::uint8_t SideToMove;
std::uint8_t WhiteCount;
std::uint8_t BlackCount;
std::uint64_t HashKey;

tmove MoveList[MoveListPlies * MaxMovesPerPly + 1];
std::int32_t MoveListEnd[MoveListPlies + 1];
std::int32_t MoveScore[MoveListPlies * MaxMovesPerPly + 2];

std::uint8_t ComputerSide = 1;
std::uint8_t ControlMode = 1;
std::int32_t TimeMinutes = 5;
std::uint8_t MaxDepth = 99;
std::string PlayerName;
std::uint8_t RandomOpening;

bool StopSearch;
bool AnalysisMode;
bool Thinking;
std::int64_t NodeCount;
std::int32_t ThinkTime;
std::int32_t TimeBudget;
std::int32_t ThinkClock;

std::string AppDir;
std::string GamesRoot;

namespace {

// splitmix64: tiny, fast and well distributed; quality far beyond what
// Zobrist keys and picking a book line need.
std::uint64_t RandomState = 0x9E3779B97F4A7C15ull;

std::uint64_t NextRandom() {
    std::uint64_t z = (RandomState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void RandSeed(std::uint64_t seed) { RandomState = seed; }

void Randomize() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    const auto steady = std::chrono::steady_clock::now().time_since_epoch().count();
    RandSeed(static_cast<std::uint64_t>(ticks) ^ (static_cast<std::uint64_t>(steady) << 17));
}

std::uint32_t Random(std::uint32_t n) {
    // Multiply-shift maps 32 random bits onto 0..n-1 without a division.
    const std::uint64_t r = NextRandom() >> 32;
    return static_cast<std::uint32_t>((r * n) >> 32);
}

}  // namespace korvel

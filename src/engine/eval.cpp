#include "engine/eval.h"

#include <cstdlib>

#include "engine/position.h"

namespace korvel {

namespace {

constexpr std::int32_t ManValue = 100;
constexpr std::int32_t KingValue = 300;
constexpr std::int32_t Tempo = 3;
constexpr std::int32_t FlankWeight = 2;

constexpr std::uint64_t MakeFlankMask() {
    std::uint64_t mask = 0;
    for (int x = 0; x < BoardCells; ++x)
        if (FlankTable[x]) mask |= std::uint64_t{1} << x;
    return mask;
}
constexpr std::uint64_t FlankMask = MakeFlankMask();

}  // namespace

std::int32_t Evaluate(const Position& position) {
    const std::uint8_t SideToMove = position.SideToMove;
    if (position.BlackCount == 0) return SideToMove == 0 ? WinScore : -WinScore;
    if (position.WhiteCount == 0) return SideToMove == 0 ? -WinScore : WinScore;

    // Visit pieces, not cells: a position has far fewer pieces than cells.
    const BoardMasks masks = ReadMasks(position);
    const std::uint64_t whiteMenBits = masks.white & ~masks.kings;
    const std::uint64_t blackMenBits = masks.black & ~masks.kings;
    const std::uint64_t whiteKingBits = masks.white & masks.kings;
    const std::uint64_t blackKingBits = masks.black & masks.kings;

    std::int32_t score = 0;
    for (std::uint64_t b = whiteMenBits; b != 0; b &= b - 1) score += ManValue + ManTable[__builtin_ctzll(b)];
    for (std::uint64_t b = blackMenBits; b != 0; b &= b - 1) score -= ManValue + ManTable[44 - __builtin_ctzll(b)];
    for (std::uint64_t b = whiteKingBits; b != 0; b &= b - 1) score += KingValue + KingTable[__builtin_ctzll(b)];
    for (std::uint64_t b = blackKingBits; b != 0; b &= b - 1) score -= KingValue + KingTable[__builtin_ctzll(b)];

    const int whiteKings = __builtin_popcountll(whiteKingBits);
    const int blackKings = __builtin_popcountll(blackKingBits);
    // Men on files a..d, then on files e..h.
    const int whiteMen[2] = {__builtin_popcountll(whiteMenBits & ~FlankMask),
                             __builtin_popcountll(whiteMenBits & FlankMask)};
    const int blackMen[2] = {__builtin_popcountll(blackMenBits & ~FlankMask),
                             __builtin_popcountll(blackMenBits & FlankMask)};

    const int whiteMenTotal = whiteMen[0] + whiteMen[1];
    const int blackMenTotal = blackMen[0] + blackMen[1];
    if (whiteMenTotal == 0 && blackMenTotal == 0 && std::abs(whiteKings - blackKings) <= 1) return 0;

    score += SideToMove == 0 ? Tempo : -Tempo;

    if (whiteMenTotal == blackMenTotal && whiteKings == 0 && blackKings == 0) {
        score -= FlankWeight * std::abs(whiteMen[0] - whiteMen[1]);
        score += FlankWeight * std::abs(blackMen[0] - blackMen[1]);
    }
    return SideToMove == 0 ? score : -score;
}

}  // namespace korvel

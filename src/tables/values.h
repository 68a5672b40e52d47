// What the tables know of a position: win, draw or loss for the side to
// move, and the distance to the end in plies. A win is always an odd number
// of plies away and a loss an even number (a side with no move has lost, at
// 0 plies), so the distance alone says which it is.
#pragma once

#include <cstdint>

namespace korvel::tables {

// A position's value while the tables are made and kept in memory.
using Value = std::uint16_t;
constexpr Value Unknown = 0xFFFF;  // not solved yet
constexpr Value Hole = 0xFFFE;     // an index that stands for no position
constexpr Value DrawValue = 0xFFFD;
constexpr Value MaxDistance = 0xFF00;

constexpr bool IsDistance(Value v) { return v < MaxDistance; }
constexpr bool IsWin(Value v) { return IsDistance(v) && v % 2 == 1; }
constexpr bool IsLoss(Value v) { return IsDistance(v) && v % 2 == 0; }

enum class Verdict : std::uint8_t { Win, Draw, Loss };

struct Outcome {
    Verdict verdict = Verdict::Draw;
    int plies = 0;  // to the end under best play; 0 for a draw
    bool operator==(const Outcome&) const = default;
};

constexpr Outcome OutcomeOf(Value v) {
    if (!IsDistance(v)) return {Verdict::Draw, 0};
    return {v % 2 == 1 ? Verdict::Win : Verdict::Loss, v};
}

}  // namespace korvel::tables

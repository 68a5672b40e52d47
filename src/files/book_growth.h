// Growing the book by drop-out expansion: again and again the position
// whose line from the initial position is cheapest, counting each ply and
// each move's drop below the best move there, is expanded, every legal move
// from it searched at a fixed node budget, and the book's minimax values
// follow. The best lines grow deep and the alternatives within reach of them
// a little, both sides alike.
//
// Each search is a function of its position alone (a fresh table, killers
// and history; no endgame tables), so a book grown in several runs, each
// going on from the file the last one left, is byte for byte the one grown
// in a single run, provided the search's keys are drawn from the same seed
// (GrowthKeySeed) and the settings match.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "files/grown_book.h"

namespace korvel {

// The seed of the search's keys while a book grows.
constexpr std::uint64_t GrowthKeySeed = 20270104;

struct GrowthSettings {
    std::uint32_t NodesPerSearch = 3000;
    // A ply weighs as much as a drop of PlyCost (a man about 100).
    std::uint32_t PlyCost = 10;
    // Threads searching the new positions of an expansion at once.
    int Threads = 1;
    // Growth ends at the first expansion that brings the book to this size.
    std::size_t TargetPositions = 1000;
};

struct GrowthProgress {
    std::size_t Positions = 0;
    std::size_t Expansions = 0;  // positions expanded so far, in all runs
    int Ply = 0;                 // how deep the position just expanded lies
};

enum class GrowthEnd { Target, Stopped, Exhausted };

// Grows the book (empty, or read from a file grown with the same settings)
// until it holds settings.TargetPositions positions. afterExpansion is called
// after every expansion, when the book is whole and may be saved; it returns
// false to stop there. Exhausted: nothing is left to expand (every line ends
// in a won or lost position).
GrowthEnd GrowBook(GrownBook& book, const GrowthSettings& settings,
                   const std::function<bool(const GrowthProgress&)>& afterExpansion);

}  // namespace korvel

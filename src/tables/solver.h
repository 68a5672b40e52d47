// Retrograde analysis of one material and its twin with the other side to
// move (the quiet moves of one lead into the other, so both are solved
// together). Captures and promotions lead into materials solved before.
//
// Pass n finds exactly the positions n plies from the end: a win where some
// move reaches a loss at n - 1, a loss where every move reaches a win and the
// farthest is at n - 1. A position is looked at in pass n only when it was
// woken for it: by the un-moves of a position just solved, or by the value of
// a move that leaves the material. What no pass solves is a draw.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "tables/material.h"
#include "tables/values.h"

namespace korvel::tables {

// The values of the materials solved so far, in memory.
class SolvedTables {
public:
    bool Has(const Material& material) const { return byKey_[material.Key()] != nullptr; }
    void Add(const Material& material, std::vector<Value> values) {
        std::vector<Value>& stored = values_[material.Key()];
        stored = std::move(values);
        byKey_[material.Key()] = &stored;
    }
    const std::vector<Value>& Of(const Material& material) const { return *byKey_[material.Key()]; }
    void Remove(const Material& material) {
        values_.erase(material.Key());
        byKey_[material.Key()] = nullptr;
    }
    // Value of any position whose material is solved or where a side has no
    // piece left.
    Value ValueOf(const Relative& position) const;

private:
    std::unordered_map<std::uint32_t, std::vector<Value>> values_;
    // The same by key, for the lookup every move of every position makes.
    std::array<const std::vector<Value>*, 10000> byKey_{};
};

// Counters the solver keeps up to date for whoever shows the progress.
struct SolveProgress {
    std::atomic<int> pass{0};
    std::atomic<std::uint64_t> looked{0};  // positions looked at so far in this material
};

// Solves material and its twin and adds both to solved.
void SolvePair(const Material& material, SolvedTables& solved, int threads, SolveProgress* progress = nullptr);

// Checks every position of material against its moves: a win has a move to a
// loss one ply nearer and none nearer, a loss has only moves to wins and the
// farthest is one ply nearer, a draw has no move to a loss and one to a draw,
// a position without moves is lost. Returns the number of positions that
// fail and describes the first in problem.
std::uint64_t CheckMaterial(const Material& material, const SolvedTables& solved, int threads,
                            std::string* problem = nullptr);

// Runs body(begin, end) over 0..count in chunks on threads threads.
void ParallelFor(std::uint64_t count, int threads, const std::function<void(std::uint64_t, std::uint64_t)>& body);

}  // namespace korvel::tables

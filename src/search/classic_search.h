// The classic search: principal-variation alpha-beta with a capture search
// and fractional extensions of forced lines, driven by iterative deepening.
// Its node counts are bench's signature. It owns its transposition table
// (shared with other Workers, search/hash.h), its killers and its history,
// and searches on the core of the Worker it is part of
// (search/search_core.h, search/think.h).
#pragma once

#include <cstdint>

#include "search/hash.h"
#include "search/history.h"
#include "search/options.h"
#include "search/search_core.h"

namespace korvel {

namespace testing {
class SearchTest;
}

class ClassicSearch {
public:
    explicit ClassicSearch(HashTable& table) : table_(&table) { history_.ClearHistory(); }
    ClassicSearch(const ClassicSearch&) = delete;
    ClassicSearch& operator=(const ClassicSearch&) = delete;

    // Worker::Think for SearchKind::Classic.
    bool Think(Move& result, const SearchOptions& options, SearchCore::StopFlag stop);

    HashTable& Table() const { return *table_; }
    // The table's move that the last search leaves to the next one's root
    // ordering is forgotten (a new position, a cleared table).
    void ForgetTableMove() { hashFrom_ = hashTo_ = 0; }

private:
    // The search's tests search nodes of their own and set and read its
    // ordering state directly.
    friend class testing::SearchTest;

    // The core of the Worker this search is part of (search/think.h).
    SearchCore& Core();

    // The legal moves of a ply, ordered with what this search has learned:
    // captures by pieces taken, quiet moves by the table's move, killers and
    // history (search/sort.cpp).
    void GenerateMoves(int ply);

    // The node kinds: a node of the tree, its capture search, the root.
    std::int32_t Search(std::int32_t alpha, std::int32_t beta, std::int32_t depth, std::int32_t ply, std::int32_t carry,
                        Line& line);
    std::int32_t Quiesce(std::int32_t alpha, std::int32_t beta, std::int32_t ply);
    std::int32_t RootSearch(std::int32_t depth, Line& line);

    void ScoreMoves(int ply);
    void ProbeHash();
    void StoreHash();

    HashTable* table_;
    SearchHistory history_;
    // Exchange with the table: a probe fills them, the search fills them
    // before a store. They keep their values between searches of the same
    // Worker (the next search's root ordering sees what the last one left,
    // which bench's signature depends on).
    std::uint8_t hashFrom_ = 0;
    std::uint8_t hashTo_ = 0;
    std::int16_t hashScore_ = 0;
    std::uint8_t hashFlag_ = HashFlagEmpty;
    std::uint8_t hashDepth_ = 0;
};

}  // namespace korvel

// A search Worker: one search at a time of either kind, the classic or the
// selective, on one core (search/search_core.h) that both share: its own
// position, move lists, node count, clock and stop flag. Each searcher keeps
// its own table, killers and history. Any number of Workers may search at
// once (on any threads); the only things they share are the tables
// (search/hash.h, search/bucket_table.h), which are safe for that. A Worker
// is large (about 1 MB, most of it the network evaluation's sums and
// scores) and belongs on the heap.
//
// The public surface, which callers build on:
//   Worker w;                          // or Worker w(table)
//   w.Pos = position;                  // the root
//   w.SetHost(&host);                  // best lines and a polling hook
//   w.Think(best, options);            // on the caller's thread
//   w.Stop();                          // from any thread, heard at once
// The host's BestLineFound receives each new best line of the root as it is
// found, and its ProcessMessages is called every ClockCheckInterval nodes
// and after each line; both run on the searching thread, which is never the
// window's.
#pragma once

#include <cstdint>

#include "engine/position.h"
#include "search/bucket_table.h"
#include "search/classic_search.h"
#include "search/hash.h"
#include "search/options.h"
#include "search/search_core.h"
#include "search/selective_search.h"

namespace korvel {

// The searchers are parts of the Worker beside its core rather than objects
// that point at it: each reaches the core at a fixed distance from itself
// (Core()), so that the inner loops of a search hold one base pointer, as
// they would in one class. Neither reaches the other.
class Worker : public SearchCore, private ClassicSearch, private SelectiveSearch {
public:
    explicit Worker(HashTable& table = SharedHashTable());

    // Chooses a move for Pos within the options' limits, by the search of
    // options.Kind (a level always by the selective one). Returns false, and
    // leaves result untouched, when the side to move has no legal move; a
    // lone legal move is returned without a search. Pos is as it was after
    // the call.
    bool Think(Move& result, const SearchOptions& options, StopFlag stop = StopFlag::Clear);

    // The classic search's table.
    using ClassicSearch::Table;
    // The classic search forgets the table's move its last search left to
    // the next one's root ordering (a new position, a cleared table).
    using ClassicSearch::ForgetTableMove;
    // The selective search's table; nullptr: the shared one.
    void SetSelectiveTable(BucketTable* table) { SelectiveSearch::SetTable(table); }

    ClassicSearch& Classic() { return *this; }

private:
    friend class ClassicSearch;
    friend class SelectiveSearch;
};

inline SearchCore& ClassicSearch::Core() { return static_cast<Worker&>(*this); }
inline SearchCore& SelectiveSearch::Core() { return static_cast<Worker&>(*this); }
inline const SearchCore& SelectiveSearch::Core() const { return static_cast<const Worker&>(*this); }

}  // namespace korvel

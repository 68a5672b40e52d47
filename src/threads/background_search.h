// One search at a time on a thread of its own, so that whoever started it
// (a window, a Hub session) goes on reading input while the engine thinks.
//
// The search works on a copy of the root in its own ThreadPool. Its best
// lines and its end are handed to the handlers given to Start, on the search
// thread. The end comes only once the search is over: from the moment
// onEnd is called, Running() is false and Start may be called again from
// any other thread (not from onEnd, whose thread Start waits for), so a
// client that answers the end at once is never told that the engine is
// still busy.
//
//   BackgroundSearch search;
//   search.Start(root, options, onLine, onEnd);   // returns at once
//   search.Stop();                                // from any thread
//   search.Wait();                                // the thread has left
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/position.h"
#include "search/hash.h"
#include "search/options.h"
#include "search/think.h"
#include "threads/background_task.h"
#include "threads/pool.h"

namespace korvel {

class BackgroundSearch {
public:
    struct Result {
        bool Found = false;      // false: the root had no legal move
        Move BestMove{};         // the move chosen, the best so far when stopped
        bool Scored = false;     // a best line was reported
        std::int32_t Score = 0;  // the last line's score, for the side to move
    };
    // Both run on the search thread.
    using LineHandler = std::function<void(const SearchReport&)>;
    using EndHandler = std::function<void(const Result&)>;

    explicit BackgroundSearch(HashTable& table = SharedHashTable());
    // Stops a running search and waits for it; its end is still handed on.
    ~BackgroundSearch();
    BackgroundSearch(const BackgroundSearch&) = delete;
    BackgroundSearch& operator=(const BackgroundSearch&) = delete;

    // Searches root under options on a new thread. Not while Running(); the
    // thread of a search that has ended is waited for first.
    void Start(const Position& root, const SearchOptions& options, LineHandler onLine, EndHandler onEnd);
    // Asks the search to end with its best move so far; its end comes as
    // usual. Safe from any thread, also just after Start and after the end.
    void Stop();
    // Waits until the thread of the last search has left (its end handed
    // on). Not from the handlers.
    void Wait();
    // From Start until the search is over. Safe from any thread.
    bool Running() const { return task_.Running(); }

    // The searching threads: their Worker's figures and the tables they
    // use. Not while a search runs.
    ThreadPool& Pool() { return *pool_; }

private:
    class Host;

    std::unique_ptr<ThreadPool> pool_;
    // Its StopAsked is Stop as asked of this object: a search that had not
    // begun yet (whose Worker clears its own flag on starting) hears it at
    // its first line.
    BackgroundTask task_;
};

}  // namespace korvel

// One search of the game at a time, on a thread of its own, so that whoever
// shows the game stays responsive while the computer thinks.
//
// The runner never touches the game: its search (a BackgroundSearch) works on
// a copy of the root, and what it finds comes back as tasks handed to post,
// which must run them later, in the order given, on the thread the game lives
// on (a window's event loop, a test's queue). There the handlers given to
// Start receive each best line and the end. A search cancelled, or replaced
// by a newer one, is silent from then on: its tasks still queued find their
// generation outdated and do nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "engine/position.h"
#include "game/postedtask.h"
#include "search/options.h"
#include "search/think.h"
#include "threads/background_search.h"

namespace korvel {

class SearchRunner {
public:
    // Hands a task to the game's thread. Called from the search thread, so
    // it must be safe to call from any thread.
    using Post = PostToGame;

    using Result = BackgroundSearch::Result;
    using LineHandler = std::function<void(const SearchReport&)>;
    using EndHandler = std::function<void(const Result&)>;

    explicit SearchRunner(Post post);
    ~SearchRunner();
    SearchRunner(const SearchRunner&) = delete;
    SearchRunner& operator=(const SearchRunner&) = delete;

    // Searches root under options on a new thread. A search still running
    // is cancelled first. The handlers run on the game's thread: onLine for
    // each new best line, then onEnd once. An analysis (options.Analysis)
    // of a root whose moves all lead to one position has nothing to search
    // and no line, but lasts as any analysis does: it ends with that move
    // only by Stop.
    void Start(const Position& root, const SearchOptions& options, LineHandler onLine, EndHandler onEnd);
    // Asks the search to end with its best move so far; its end comes as
    // usual. Safe from any thread, also just after Start.
    void Stop();
    // Stops the search, waits for its thread and drops whatever it has not
    // delivered yet: onEnd never runs. Game thread only.
    void Cancel();
    // A search was started and its end has not been delivered (nor was it
    // cancelled). Game thread only.
    bool Running() const { return task_.Running(); }

    // The search's Worker, for the figures of the last search. Not while one
    // runs.
    Worker& SearchWorker() { return search_.Pool().Main(); }

private:
    BackgroundSearch search_;
    PostedTask<LineHandler, EndHandler> task_;
    // The end of an analysis of a lone move, given out by Stop.
    std::mutex heldMutex_;
    std::optional<Result> held_;
    std::uint64_t heldGeneration_ = 0;
};

}  // namespace korvel

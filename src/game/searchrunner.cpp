#include "game/searchrunner.h"

#include <utility>

#include "engine/generator.h"
#include "engine/move.h"

namespace korvel {

namespace {

// The first route of the root's moves when they are several routes that all
// leave one position: one move for whoever asked, played or suggested at
// once, without a report, as the searches do with a lone route.
// routes: how many there are (0 when there is no move at all).
bool OneMoveOfManyRoutes(const Position& root, MoveStack& moves, Move& move, int& routes) {
    Position position = root;
    GenerateLegal(position, moves, 0);
    routes = moves.MoveListEnd[0];
    if (routes == 0 || KeepFirstOfEachOutcome(moves.MoveList + 1, routes) != 1) return false;
    move = moves.MoveList[1];
    return routes >= 2;
}

}  // namespace

SearchRunner::SearchRunner(Post post) : task_(std::move(post), [this] { search_.Wait(); }) {}

SearchRunner::~SearchRunner() { Cancel(); }

void SearchRunner::Start(const Position& root, const SearchOptions& options, LineHandler onLine, EndHandler onEnd) {
    Cancel();
    const std::uint64_t generation = task_.Begin(std::move(onLine), std::move(onEnd));
    // No search runs now: its move lists are free.
    Result lone;
    int routes = 0;
    const bool manyRoutes = OneMoveOfManyRoutes(root, SearchWorker(), lone.BestMove, routes);
    lone.Found = true;
    if (options.Analysis && (manyRoutes || routes == 1)) {
        // Whoever analyses steps on when ready; the analysis must not end
        // under them at every forced capture.
        const std::lock_guard<std::mutex> lock(heldMutex_);
        held_ = lone;
        heldGeneration_ = generation;
        return;
    }
    if (manyRoutes) {
        task_.Finish(generation, lone);
        return;
    }
    // Each best line goes to the game's thread as a plain copy.
    search_.Start(
        root, options, [this, generation](const SearchReport& report) { task_.Report(generation, report); },
        [this, generation](const Result& result) { task_.Finish(generation, result); });
}

void SearchRunner::Stop() {
    search_.Stop();
    const std::lock_guard<std::mutex> lock(heldMutex_);
    if (!held_) return;
    task_.Finish(heldGeneration_, *held_);
    held_.reset();
}

void SearchRunner::Cancel() {
    {
        const std::lock_guard<std::mutex> lock(heldMutex_);
        held_.reset();
    }
    if (search_.Running()) search_.Stop();
    search_.Wait();
    task_.Cancel();
}

}  // namespace korvel

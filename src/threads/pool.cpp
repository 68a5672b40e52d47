#include "threads/pool.h"

#include <algorithm>
#include <thread>

#include "engine/generator.h"
#include "search/monotonic_clock.h"
#include "threads/thread_vote.h"

namespace korvel {

int DefaultThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, static_cast<unsigned>(MaxThreads)));
}

ThreadPool::ThreadPool(HashTable& table) : table_(table) { workers_.push_back(std::make_unique<Worker>(table_)); }

ThreadPool::~ThreadPool() = default;

bool ThreadPool::Think(Move& result, const SearchOptions& options, Worker::StopFlag stop) {
    const int threads = std::clamp(options.Threads, 1, MaxThreads);
    Worker& main = Main();
    // A position with one legal move or none is no search at all. A level
    // searches on one thread: its node budget is its strength, and helpers
    // would add to it.
    used_ = threads > 1 && options.Level == 0 && CountLegalMoves(main.Pos) > 1 ? threads : 1;
    if (used_ == 1) return main.Think(result, options, stop);

    {
        std::lock_guard<std::mutex> lock(workersLock_);
        while (static_cast<int>(workers_.size()) < used_) {
            workers_.push_back(std::make_unique<Worker>(table_));
            workers_.back()->HelperIndex = static_cast<int>(workers_.size()) - 1;
            workers_.back()->SetSelectiveTable(selectiveTable_);
        }
    }
    // Helpers search until the main thread is done, or until one of them
    // completes the depth asked for: the search has then reached it, and
    // ends on every thread.
    SearchOptions helping = options;
    helping.Analysis = true;
    helping.MaxNodes = 0;
    const int depthAsked = options.MaxDepth;
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(used_ - 1));
    for (int i = 1; i < used_; ++i) {
        Worker& helper = *workers_[static_cast<std::size_t>(i)];
        helper.Pos = main.Pos;
        // Cleared here, before its thread starts, and kept by its Think: a
        // Stop that comes before the helper gets going is still heard.
        helper.StopSearch.store(false, std::memory_order_relaxed);
        helpers.emplace_back([&helper, &main, helping, depthAsked] {
            Move ignored{};
            helper.Think(ignored, helping, Worker::StopFlag::Keep);
            if (helper.CompletedDepth >= depthAsked) main.Stop();
        });
    }
    const bool found = main.Think(result, options, stop);
    for (int i = 1; i < used_; ++i) workers_[static_cast<std::size_t>(i)]->Stop();
    for (std::thread& helper : helpers) helper.join();
    if (found) TakeVotedLine(result, options.MaxDepth);
    return found;
}

void ThreadPool::TakeVotedLine(Move& result, int maxDepth) {
    Worker& main = Main();
    // A search to a depth that some thread completed is that depth's: only
    // the threads that completed it vote.
    bool reached = false;
    for (int i = 0; i < used_; ++i) reached = reached || workers_[static_cast<std::size_t>(i)]->CompletedDepth >= maxDepth;
    ThreadVote votes[MaxThreads];
    const Worker* voters[MaxThreads];
    int count = 0;
    for (int i = 0; i < used_; ++i) {
        const Worker& worker = *workers_[static_cast<std::size_t>(i)];
        const SearchReport& line = worker.LastReport;
        if (line.LineLength == 0 || line.Depth > maxDepth || (reached && worker.CompletedDepth < maxDepth)) continue;
        votes[count] = {line.Line[0].From, line.Line[0].To, line.Score, line.Depth, worker.CompletedDepth};
        voters[count++] = &worker;
    }
    if (count == 0) return;
    const Worker* chosen = voters[ChooseThread(votes, count)];
    if (chosen == &main) return;
    // The line the move comes from is the one the host hears last, so that
    // what is shown is what is played.
    main.LastReport = chosen->LastReport;
    // Heard now, after the main thread's lines: the figures of now, on the
    // main thread's count, so that times and nodes shown never go back.
    main.ThinkTime = MillisecondsSince(main.ThinkStart);
    main.LastReport.ElapsedMs = main.ThinkTime;
    main.LastReport.Nodes = main.NodeCount;
    result = main.LastReport.Line[0];
    main.Host().BestLineFound(main.LastReport);
}

void ThreadPool::SetSelectiveTable(BucketTable* table) {
    std::lock_guard<std::mutex> lock(workersLock_);
    selectiveTable_ = table;
    for (const auto& worker : workers_) worker->SetSelectiveTable(table);
}

void ThreadPool::Stop() {
    std::lock_guard<std::mutex> lock(workersLock_);
    for (const auto& worker : workers_) worker->Stop();
}

std::int64_t ThreadPool::Nodes() const {
    std::int64_t nodes = 0;
    for (int i = 0; i < used_; ++i) nodes += workers_[static_cast<std::size_t>(i)]->NodeCount;
    return nodes;
}

}  // namespace korvel

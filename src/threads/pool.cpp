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

ThreadPool::~ThreadPool() {
    {
        std::lock_guard<std::mutex> lock(runLock_);
        quitting_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void ThreadPool::HelperLoop(Worker& helper, Worker& main, int index) {
    std::uint64_t seen = 0;
    for (;;) {
        SearchOptions options;
        int depthAsked = 0;
        {
            std::unique_lock<std::mutex> lock(runLock_);
            wake_.wait(lock, [&] { return quitting_ || (search_ != seen && index < searchThreads_); });
            if (quitting_) return;
            seen = search_;
            options = helping_;
            depthAsked = depthAsked_;
        }
        Move ignored{};
        helper.Think(ignored, options, Worker::StopFlag::Keep);
        if (helper.CompletedDepth >= depthAsked) main.Stop();
        {
            std::lock_guard<std::mutex> lock(runLock_);
            --helpersSearching_;
        }
        done_.notify_one();
    }
}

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
            Worker& helper = *workers_.back();
            helper.HelperIndex = static_cast<int>(workers_.size()) - 1;
            helper.SetSelectiveTable(selectiveTable_);
            // Kept for the pool's life, waiting between searches: a search
            // of a fraction of a second would otherwise pay for starting
            // its threads.
            threads_.emplace_back([this, &helper, &main] { HelperLoop(helper, main, helper.HelperIndex); });
        }
    }
    {
        std::lock_guard<std::mutex> lock(runLock_);
        // Helpers search until the main thread is done, or until one of
        // them completes the depth asked for: the search has then reached
        // it, and ends on every thread.
        helping_ = options;
        helping_.Analysis = true;
        helping_.MaxNodes = 0;
        // An analysis shows the line of every depth as the main thread
        // completes it: only its own last depth ends it.
        depthAsked_ = options.Analysis ? MaxLineLength : options.MaxDepth;
        for (int i = 1; i < used_; ++i) {
            Worker& helper = *workers_[static_cast<std::size_t>(i)];
            helper.Pos = main.Pos;
            // Cleared here, before its thread wakes, and kept by its Think:
            // a Stop that comes before the helper gets going is still heard.
            helper.StopSearch.store(false, std::memory_order_relaxed);
        }
        searchThreads_ = used_;
        helpersSearching_ = used_ - 1;
        ++search_;
    }
    wake_.notify_all();
    const bool found = main.Think(result, options, stop);
    for (int i = 1; i < used_; ++i) workers_[static_cast<std::size_t>(i)]->Stop();
    {
        std::unique_lock<std::mutex> lock(runLock_);
        done_.wait(lock, [&] { return helpersSearching_ == 0; });
    }
    if (found) TakeVotedLine(result, options.MaxDepth);
    return found;
}

void ThreadPool::TakeVotedLine(Move& result, int maxDepth) {
    Worker& main = Main();
    // A search to a depth that some thread completed is that depth's: only
    // the threads that completed it vote.
    bool reached = false;
    for (int i = 0; i < used_; ++i)
        if (workers_[static_cast<std::size_t>(i)]->CompletedDepth >= maxDepth) reached = true;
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
    // Heard now, after the main thread's lines: the figures of now, so that
    // times shown never go back, and the nodes of every thread, which are
    // never fewer than the main thread's alone (a helper that completed the
    // depth asked for may have stopped it at once).
    main.ThinkTime = MillisecondsSince(main.ThinkStart);
    main.LastReport.ElapsedMs = main.ThinkTime;
    main.LastReport.Nodes = Nodes();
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

// Several search threads on one root (Lazy SMP): they share the
// transposition table and nothing else, so what one learns about a position
// orders the moves of the others; helpers skip some depths so that they
// spread over the iterations instead of repeating the main thread's.
//
// The main Worker searches on the caller's thread and reports its lines to
// its host; the threads vote on the move (threads/thread_vote.h). The
// helpers run on threads of their own, kept between searches, for as long
// as the main one searches. With one thread the pool is exactly the main
// Worker's search (bench's signature).
//
//   ThreadPool pool;                   // or ThreadPool pool(table)
//   pool.Main().Pos = position;        // the root
//   pool.Main().SetHost(&host);
//   options.Threads = 4;
//   pool.Think(best, options);
//   pool.Stop();                       // from any thread
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "search/bucket_table.h"
#include "search/hash.h"
#include "search/options.h"
#include "search/think.h"

namespace korvel {

// Threads a search uses when nobody says: the machine's cores (at least 1).
int DefaultThreads();

// The most threads a search takes.
constexpr int MaxThreads = 256;

class ThreadPool {
public:
    explicit ThreadPool(HashTable& table = SharedHashTable());
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The Worker that decides: its Pos is the root, its host hears the
    // lines; the table exchange fields it keeps between searches.
    Worker& Main() { return *workers_.front(); }

    // Chooses a move for Main().Pos as Worker::Think does, with
    // options.Threads threads (clamped to 1..MaxThreads; one for a level). Helpers are made
    // the first time they are needed and kept, each on a thread of its own
    // that waits between searches.
    // stop: Keep when the caller cleared Main's stop flag itself before
    // handing the search to another thread, so that a Stop in between counts.
    bool Think(Move& result, const SearchOptions& options, Worker::StopFlag stop = Worker::StopFlag::Clear);
    // Ends the running search on every thread. Safe from any thread.
    void Stop();
    // Nodes of every thread in the search running or last run.
    std::int64_t Nodes() const;
    // The selective search's table for every thread of this pool (nullptr:
    // the process's shared one), so that two pools can search apart.
    void SetSelectiveTable(BucketTable* table);

private:
    // The threads vote on the move (threads/thread_vote.h): the winner's
    // line becomes the result and the main Worker's last line. Lines deeper
    // than the search was asked for are not taken: a depth chosen for the
    // game's strength holds on any number of threads.
    void TakeVotedLine(Move& result, int maxDepth);

    // What helper number index does for the pool's life: waits for a search
    // of at least index + 1 threads, searches its root until stopped (and
    // stops main when it completed the depth asked for), and says it is
    // done.
    void HelperLoop(Worker& helper, Worker& main, int index);

    HashTable& table_;
    // Grows while Think starts a search; Stop may read it meanwhile.
    mutable std::mutex workersLock_;
    std::vector<std::unique_ptr<Worker>> workers_;
    int used_ = 1;  // workers in the search running or last run
    BucketTable* selectiveTable_ = nullptr;

    // The helpers' threads, one for each Worker after the main one, and
    // what they share with Think, all under runLock_: the search to join
    // (numbered), its threads, its options, and the helpers still in it.
    std::vector<std::thread> threads_;
    std::mutex runLock_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::uint64_t search_ = 0;
    int searchThreads_ = 1;
    SearchOptions helping_;
    int depthAsked_ = 0;
    int helpersSearching_ = 0;
    bool quitting_ = false;
};

}  // namespace korvel

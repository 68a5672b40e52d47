#include "threads/background_search.h"

#include <utility>

namespace korvel {

// Runs on the search thread: hands each best line on and passes on a stop
// asked before the Worker began.
class BackgroundSearch::Host : public EngineHost {
public:
    Host(BackgroundSearch& search, LineHandler onLine) : search_(search), onLine_(std::move(onLine)) {}

    void ProcessMessages() override { PassOnStop(); }
    void BestLineFound(const SearchReport& report) override {
        PassOnStop();
        scored = true;
        score = report.Score;
        if (onLine_) onLine_(report);
    }

    bool scored = false;
    std::int32_t score = 0;

private:
    void PassOnStop() {
        if (search_.stopAsked_.load(std::memory_order_relaxed)) search_.pool_->Stop();
    }

    BackgroundSearch& search_;
    LineHandler onLine_;
};

BackgroundSearch::BackgroundSearch(HashTable& table) : pool_(std::make_unique<ThreadPool>(table)) {}

BackgroundSearch::~BackgroundSearch() {
    Stop();
    Wait();
}

void BackgroundSearch::Start(const Position& root, const SearchOptions& options, LineHandler onLine,
                             EndHandler onEnd) {
    Wait();
    stopAsked_.store(false, std::memory_order_relaxed);
    pool_->Main().Pos = root;
    // Cleared here, on the caller's thread, and kept by the search: a Stop
    // between now and the search's first node is heard at that node.
    pool_->Main().StopSearch.store(false, std::memory_order_relaxed);
    running_.store(true, std::memory_order_release);
    thread_ = std::thread([this, options, onLine = std::move(onLine), onEnd = std::move(onEnd)]() mutable {
        Host host(*this, std::move(onLine));
        pool_->Main().SetHost(&host);
        Result result;
        result.Found = pool_->Think(result.Move, options, Worker::StopFlag::Keep);
        pool_->Main().SetHost(nullptr);
        result.Scored = host.scored;
        result.Score = host.score;
        // Over before anyone hears of it: whoever answers the end may start
        // the next search at once.
        running_.store(false, std::memory_order_release);
        if (onEnd) onEnd(result);
    });
}

void BackgroundSearch::Stop() {
    stopAsked_.store(true, std::memory_order_relaxed);
    pool_->Stop();
}

void BackgroundSearch::Wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace korvel

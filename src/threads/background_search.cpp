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
        if (search_.task_.StopAsked()) search_.pool_->Stop();
    }

    BackgroundSearch& search_;
    LineHandler onLine_;
};

BackgroundSearch::BackgroundSearch(HashTable& table) : pool_(std::make_unique<ThreadPool>(table)) {}

BackgroundSearch::~BackgroundSearch() {
    Stop();
    Wait();
}

void BackgroundSearch::Start(const Position& root, const SearchOptions& options, LineHandler onLine, EndHandler onEnd) {
    Wait();
    pool_->Main().Pos = root;
    // Cleared here, on the caller's thread, and kept by the search: a Stop
    // between now and the search's first node is heard at that node.
    pool_->Main().StopSearch.store(false, std::memory_order_relaxed);
    task_.Start([this, options, onLine = std::move(onLine), onEnd = std::move(onEnd)]() mutable {
        Host host(*this, std::move(onLine));
        pool_->Main().SetHost(&host);
        Result result;
        result.Found = pool_->Think(result.BestMove, options, Worker::StopFlag::Keep);
        pool_->Main().SetHost(nullptr);
        result.Scored = host.scored;
        result.Score = host.score;
        return BackgroundTask::End([onEnd = std::move(onEnd), result] {
            if (onEnd) onEnd(result);
        });
    });
}

void BackgroundSearch::Stop() {
    task_.Stop();
    pool_->Stop();
}

void BackgroundSearch::Wait() { task_.Wait(); }

}  // namespace korvel

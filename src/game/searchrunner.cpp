#include "game/searchrunner.h"

#include <utility>

namespace korvel {

// Runs on the search thread: each best line goes to the game's thread as a
// plain copy, and a stop asked before the Worker began is passed on.
class SearchRunner::Host : public EngineHost {
public:
    Host(SearchRunner& runner, std::uint64_t generation) : runner_(runner), generation_(generation) {}

    void ProcessMessages() override { PassOnStop(); }
    void BestLineFound(const SearchReport& report) override {
        PassOnStop();
        scored = true;
        score = report.Score;
        SearchRunner* runner = &runner_;
        const std::uint64_t generation = generation_;
        runner_.post_([runner, generation, report] {
            if (generation == runner->generation_ && runner->onLine_) runner->onLine_(report);
        });
    }

    bool scored = false;
    std::int32_t score = 0;

private:
    void PassOnStop() {
        if (runner_.stopAsked_.load(std::memory_order_relaxed)) runner_.pool_->Stop();
    }

    SearchRunner& runner_;
    std::uint64_t generation_;
};

SearchRunner::SearchRunner(Post post) : post_(std::move(post)), pool_(std::make_unique<ThreadPool>()) {}

SearchRunner::~SearchRunner() { Cancel(); }

void SearchRunner::Start(const Position& root, const SearchOptions& options, LineHandler onLine,
                         EndHandler onEnd) {
    Cancel();
    const std::uint64_t generation = ++generation_;
    stopAsked_.store(false, std::memory_order_relaxed);
    onLine_ = std::move(onLine);
    onEnd_ = std::move(onEnd);
    pool_->Main().Pos = root;
    // Cleared here, on the game's thread, and kept by the search: a Stop
    // between now and the search's first node is heard at that node.
    pool_->Main().StopSearch.store(false, std::memory_order_relaxed);
    running_ = true;
    thread_ = std::thread([this, generation, options] {
        Host host(*this, generation);
        pool_->Main().SetHost(&host);
        Result result;
        result.Found = pool_->Think(result.Move, options, Worker::StopFlag::Keep);
        pool_->Main().SetHost(nullptr);
        result.Scored = host.scored;
        result.Score = host.score;
        post_([this, generation, result] { Finish(generation, result); });
    });
}

void SearchRunner::Stop() {
    stopAsked_.store(true, std::memory_order_relaxed);
    pool_->Stop();
}

void SearchRunner::Cancel() {
    if (thread_.joinable()) {
        Stop();
        thread_.join();
    }
    if (!running_) return;
    running_ = false;
    ++generation_;
    onLine_ = nullptr;
    onEnd_ = nullptr;
}

void SearchRunner::Finish(std::uint64_t generation, const Result& result) {
    if (generation != generation_) return;
    // The thread has posted its last task: it is ending, if not gone.
    thread_.join();
    running_ = false;
    onLine_ = nullptr;
    const EndHandler onEnd = std::move(onEnd_);
    onEnd_ = nullptr;
    if (onEnd) onEnd(result);
}

}  // namespace korvel

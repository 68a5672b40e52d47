// The game's side of a task on another thread (a search, a review): what
// the thread learns comes back as tasks handed to post, which must run them
// later, in the order given, on the thread the game lives on (a window's
// event loop, a test's queue). There the handlers given to Begin receive
// each report and then the end. A task cancelled, or replaced by a newer
// one, is silent from then on: its tasks still queued find their generation
// outdated and do nothing.
//
// Progress and End are the handlers' std::function types; wait joins the
// worker's thread, which has posted its end and is leaving.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace korvel {

using PostToGame = std::function<void(std::function<void()>)>;

template <class Progress, class End>
class PostedTask {
public:
    PostedTask(PostToGame post, std::function<void()> wait) : post_(std::move(post)), wait_(std::move(wait)) {}

    // A new task, on the game's thread; the one before must be cancelled or
    // over. Returns its generation, for Report and Finish.
    std::uint64_t Begin(Progress onProgress, End onEnd) {
        onProgress_ = std::move(onProgress);
        onEnd_ = std::move(onEnd);
        running_ = true;
        return ++generation_;
    }
    // Hands a report to the game's thread. From any thread.
    template <class... Args>
    void Report(std::uint64_t generation, Args... args) {
        post_([this, generation, ... args = std::move(args)] {
            if (generation == generation_ && onProgress_) onProgress_(args...);
        });
    }
    // Hands the end to the game's thread, where the worker is waited for
    // before onEnd runs. From any thread, once per task.
    template <class... Args>
    void Finish(std::uint64_t generation, Args... args) {
        post_([this, generation, ... args = std::move(args)] {
            if (generation != generation_) return;
            wait_();
            running_ = false;
            onProgress_ = nullptr;
            const End onEnd = std::move(onEnd_);
            onEnd_ = nullptr;
            if (onEnd) onEnd(args...);
        });
    }
    // Silences the task begun last, whose worker must have left. Game
    // thread only.
    void Cancel() {
        if (!running_) return;
        running_ = false;
        ++generation_;
        onProgress_ = nullptr;
        onEnd_ = nullptr;
    }
    // Begun, and its end neither delivered nor cancelled. Game thread only.
    bool Running() const { return running_; }

private:
    PostToGame post_;
    std::function<void()> wait_;
    // The game thread's count of tasks begun or cancelled; a posted task of
    // an older one is stale.
    std::uint64_t generation_ = 0;
    bool running_ = false;
    Progress onProgress_;
    End onEnd_;
};

}  // namespace korvel

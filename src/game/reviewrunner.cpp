#include "game/reviewrunner.h"

#include <utility>

namespace korvel {

ReviewRunner::ReviewRunner(Post post) : post_(std::move(post)) {}

ReviewRunner::~ReviewRunner() { Cancel(); }

void ReviewRunner::Start(const tgamefile& game, const ReviewOptions& options, ProgressHandler onProgress,
                         EndHandler onEnd) {
    Cancel();
    const std::uint64_t generation = ++generation_;
    stop_.store(false);
    onProgress_ = std::move(onProgress);
    onEnd_ = std::move(onEnd);
    running_ = true;
    ReviewOptions own = options;
    own.Stop = &stop_;
    thread_ = std::thread([this, generation, game, own] {
        const ReviewProgress progress = [this, generation](int done, int total, int ply, const PlyReview& learnt) {
            post_([this, generation, done, total, ply, learnt] {
                if (generation == generation_ && onProgress_) onProgress_(done, total, ply, learnt);
            });
        };
        GameReview review = ReviewGame(game, own, progress);
        bool stopped = false;
        for (const PlyReview& ply : review.Plies) stopped = stopped || !ply.Analysed;
        post_([this, generation, review = std::move(review), stopped] { Finish(generation, review, stopped); });
    });
}

void ReviewRunner::Stop() { stop_.store(true); }

void ReviewRunner::Cancel() {
    if (thread_.joinable()) {
        Stop();
        thread_.join();
    }
    if (!running_) return;
    running_ = false;
    ++generation_;
    onProgress_ = nullptr;
    onEnd_ = nullptr;
}

void ReviewRunner::Finish(std::uint64_t generation, const GameReview& review, bool stopped) {
    if (generation != generation_) return;
    // The thread has posted its last task: it is ending, if not gone.
    thread_.join();
    running_ = false;
    onProgress_ = nullptr;
    const EndHandler onEnd = std::move(onEnd_);
    onEnd_ = nullptr;
    if (onEnd) onEnd(review, stopped);
}

}  // namespace korvel

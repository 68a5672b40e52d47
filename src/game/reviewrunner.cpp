#include "game/reviewrunner.h"

#include <utility>

namespace korvel {

ReviewRunner::ReviewRunner(Post post) : task_(std::move(post), [this] { thread_.Wait(); }) {}

ReviewRunner::~ReviewRunner() { Cancel(); }

void ReviewRunner::Start(const GameFile& game, const ReviewOptions& options, ProgressHandler onProgress,
                         EndHandler onEnd) {
    Cancel();
    const std::uint64_t generation = task_.Begin(std::move(onProgress), std::move(onEnd));
    thread_.Start([this, generation, game, options] {
        ReviewOptions own = options;
        own.Stop = &thread_.StopFlag();
        const ReviewProgress progress = [this, generation](int done, int total, int ply, const PlyReview& learnt) {
            task_.Report(generation, done, total, ply, learnt);
        };
        GameReview review = ReviewGame(game, own, progress);
        bool stopped = false;
        for (const PlyReview& ply : review.Plies) stopped = stopped || !ply.Analysed;
        task_.Finish(generation, std::move(review), stopped);
        return BackgroundTask::End{};
    });
}

void ReviewRunner::Stop() { thread_.Stop(); }

void ReviewRunner::Cancel() {
    thread_.Stop();
    thread_.Wait();
    task_.Cancel();
}

}  // namespace korvel

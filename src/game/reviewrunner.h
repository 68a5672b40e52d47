// The analysis of a whole game on a thread of its own, so that whoever shows
// the game stays responsive while every position of it is searched.
//
// Like SearchRunner: the thread works on a copy of the game, and what it
// learns comes back as tasks handed to post, run later on the game's thread
// in the order given. An analysis cancelled or replaced is silent from then
// on: its tasks still queued find their generation outdated.
#pragma once

#include <functional>

#include "game/postedtask.h"
#include "notation/gamedata.h"
#include "review/review.h"
#include "threads/background_task.h"

namespace korvel {

class ReviewRunner {
public:
    using Post = PostToGame;
    // After each position: the plies done of total, the ply just analysed
    // (an index of GameReview::Plies) and what was learnt of it.
    using ProgressHandler = std::function<void(int done, int total, int ply, const PlyReview& learnt)>;
    // The review as the analysis left it; stopped: Stop ended it before
    // every ply was analysed.
    using EndHandler = std::function<void(const GameReview& review, bool stopped)>;

    explicit ReviewRunner(Post post);
    ~ReviewRunner();
    ReviewRunner(const ReviewRunner&) = delete;
    ReviewRunner& operator=(const ReviewRunner&) = delete;

    // Analyses game under options (whose Stop is the runner's own) on a new
    // thread; one still running is cancelled first.
    void Start(const GameFile& game, const ReviewOptions& options, ProgressHandler onProgress, EndHandler onEnd);
    // Asks the analysis to end soon; its end comes as usual. Safe from any
    // thread.
    void Stop();
    // Stops it, waits for its thread and drops whatever it has not
    // delivered: onEnd never runs. Game thread only.
    void Cancel();
    // Started and its end not delivered nor cancelled. Game thread only.
    bool Running() const { return task_.Running(); }

private:
    // Its StopAsked is the review's Stop.
    BackgroundTask thread_;
    PostedTask<ProgressHandler, EndHandler> task_;
};

}  // namespace korvel

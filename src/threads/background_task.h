// Any job on a thread of its own, one at a time, with the rule every
// background search keeps: the job is over before anyone hears of it.
//
// The job does its work and returns what to tell of its end; that is called
// on the job's thread once Running() is false, so whoever hears of the end
// may Start the next job at once from any other thread (not from the end
// itself, whose thread Start would wait for).
//
//   BackgroundTask task;
//   task.Start([&task] { Work(task.StopAsked()); return [] { Done(); }; });
//   task.Stop();    // from any thread: the job reads StopAsked()
//   task.Wait();    // the thread has left
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace korvel {

class BackgroundTask {
public:
    using End = std::function<void()>;
    using Job = std::function<End()>;

    BackgroundTask() = default;
    // Stops a running job and waits for it; its end is still handed on.
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // Runs job on a new thread. Not while Running(); the thread of a job
    // that has ended is waited for first.
    void Start(Job job);
    // Asks the job to end soon. Safe from any thread, also just after Start
    // and after the end.
    void Stop() { stopAsked_.store(true, std::memory_order_relaxed); }
    // Stop was asked since the last Start. Safe from any thread.
    bool StopAsked() const { return stopAsked_.load(std::memory_order_relaxed); }
    // The flag itself, for a job that polls one (a review's Stop).
    const std::atomic<bool>& StopFlag() const { return stopAsked_; }
    // Waits until the thread of the last job has left (its end handed on).
    // Not from the job nor its end.
    void Wait();
    // From Start until the job has returned. Safe from any thread.
    bool Running() const { return running_.load(std::memory_order_acquire); }

private:
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopAsked_{false};
};

}  // namespace korvel

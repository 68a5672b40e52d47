// A job on a thread of its own: its end is heard only once it is over, so
// whoever waits for the end may start the next job at once.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "threads/background_task.h"

using namespace korvel;

namespace {

// Starts a job as soon as the last one's end is heard, many times over: a
// Running() still true then would refuse the next start.
TEST(BackgroundTask, EndsBeforeItsEndIsHeardSoTheNextStartsAtOnce) {
    BackgroundTask task;
    std::mutex mutex;
    std::condition_variable heard;
    int ends = 0;
    bool runningAtEnd = false;
    for (int round = 1; round <= 300; ++round) {
        ASSERT_FALSE(task.Running()) << "round " << round;
        task.Start([&] {
            return BackgroundTask::End([&] {
                const std::lock_guard<std::mutex> lock(mutex);
                runningAtEnd = runningAtEnd || task.Running();
                ++ends;
                heard.notify_one();
            });
        });
        std::unique_lock<std::mutex> lock(mutex);
        heard.wait(lock, [&] { return ends == round; });
    }
    task.Wait();
    EXPECT_FALSE(runningAtEnd);
    EXPECT_EQ(ends, 300);
}

// A Stop asked at once, before the job has looked, still ends it; the next
// Start clears it.
TEST(BackgroundTask, TheJobHearsStopAndTheNextStartForgetsIt) {
    BackgroundTask task;
    std::atomic<bool> ended{false};
    const auto untilStopped = [&] {
        while (!task.StopAsked()) std::this_thread::yield();
        return BackgroundTask::End([&] { ended = true; });
    };
    task.Start(untilStopped);
    task.Stop();
    task.Wait();
    EXPECT_TRUE(ended);

    std::atomic<bool> stopSeen{true};
    task.Start([&] {
        stopSeen = task.StopFlag().load();
        return BackgroundTask::End{};
    });
    task.Wait();
    EXPECT_FALSE(stopSeen);
}

}  // namespace

#include "threads/background_task.h"

#include <utility>

namespace korvel {

BackgroundTask::~BackgroundTask() {
    Stop();
    Wait();
}

void BackgroundTask::Start(Job job) {
    Wait();
    stopAsked_.store(false, std::memory_order_relaxed);
    running_.store(true, std::memory_order_release);
    thread_ = std::thread([this, job = std::move(job)] {
        const End end = job();
        // Over before anyone hears of it.
        running_.store(false, std::memory_order_release);
        if (end) end();
    });
}

void BackgroundTask::Wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace korvel

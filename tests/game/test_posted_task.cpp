// The game's side of a background task: what is posted runs later on the
// game's thread, and a task cancelled or replaced says nothing more.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/postedtask.h"

using namespace korvel;

namespace {

using Task = PostedTask<std::function<void(int)>, std::function<void(const std::string&)>>;

struct Queue {
    std::vector<std::function<void()>> tasks;
    PostToGame Post() {
        return [this](std::function<void()> task) { tasks.push_back(std::move(task)); };
    }
    void Drain() {
        for (std::size_t i = 0; i < tasks.size(); ++i) tasks[i]();
        tasks.clear();
    }
};

TEST(PostedTask, ACancelledTaskDeliversNoneOfItsQueuedPosts) {
    Queue queue;
    int waits = 0;
    Task task(queue.Post(), [&] { ++waits; });
    std::vector<std::string> heard;
    const auto record = [&](const std::string& what) {
        return [&heard, what](int value) {
            heard.push_back(what);
            heard.push_back(std::to_string(value));
        };
    };

    const std::uint64_t old = task.Begin(record("old line"), [&](const std::string& end) { heard.push_back(end); });
    task.Report(old, 1);
    task.Report(old, 2);
    task.Finish(old, std::string("old end"));
    task.Cancel();
    EXPECT_FALSE(task.Running());
    queue.Drain();
    EXPECT_TRUE(heard.empty());

    // Replaced while its posts wait: only the newer one is heard.
    const std::uint64_t first = task.Begin(record("first line"), [&](const std::string& end) { heard.push_back(end); });
    task.Report(first, 3);
    task.Cancel();
    bool runningAtEnd = true;
    const std::uint64_t second = task.Begin(record("second line"), [&](const std::string& end) {
        runningAtEnd = task.Running();
        heard.push_back(end);
    });
    task.Report(first, 4);
    task.Report(second, 5);
    task.Finish(first, std::string("first end"));
    task.Finish(second, std::string("second end"));
    queue.Drain();
    EXPECT_EQ(heard, (std::vector<std::string>{"second line", "5", "second end"}));
    EXPECT_FALSE(runningAtEnd);
    EXPECT_FALSE(task.Running());
    EXPECT_EQ(waits, 1);
}

}  // namespace

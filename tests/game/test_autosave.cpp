// The numbered auto-saves under pressure: two programs saving at once, links
// planted at the numbered names, a full disk, a kill in the middle of a save.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../file_size_limit.h"
#include "files/record.h"

using namespace korvel;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Numbered(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "autosave%03d.kvg", number);
    return name;
}

// Runs body in a child process, which ends with status 0 when body returns
// and 1 when it throws.
template <typename Body>
pid_t Spawn(Body body) {
    const pid_t child = ::fork();
    if (child == 0) {
        int status = 0;
        try {
            body();
        } catch (...) {
            status = 1;
        }
        ::_exit(status);
    }
    return child;
}

int ExitStatusOf(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class AutoSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("korvel-autosave-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        games_ = root_ / "games";
        fs::create_directories(games_);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string Root() const { return root_.string(); }

    // The numbered files in the games folder.
    std::vector<std::string> NumberedFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(games_)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("autosave", 0) == 0) names.push_back(name);
        }
        return names;
    }

    fs::path root_;
    fs::path games_;
};

// Checking for a free name and then creating it lets a second program take
// the same name in between; one of the two games was lost.
TEST_F(AutoSaveTest, TwoProgramsSavingAtOnceKeepEveryGame) {
    constexpr int Rounds = 200;
    const auto saveRounds = [this](char program) {
        for (int round = 0; round < Rounds; ++round) AutoSaveText(Root(), program + std::to_string(round) + "\r\n");
    };
    const pid_t other = Spawn([&] { saveRounds('b'); });
    saveRounds('a');
    ASSERT_EQ(ExitStatusOf(other), 0);

    const std::vector<std::string> names = NumberedFiles();
    std::set<std::string> texts;
    for (const std::string& name : names) texts.insert(ReadFile(games_ / name));
    EXPECT_EQ(names.size(), 2u * Rounds);
    EXPECT_EQ(texts.size(), 2u * Rounds) << "every game once, none overwritten";
    EXPECT_TRUE(fs::exists(games_ / Numbered(2 * Rounds - 1)));
    EXPECT_EQ(std::distance(fs::directory_iterator(games_), {}), 2 * Rounds) << "no temporary file is left";
}

// A link planted at a numbered name once made the save write through it:
// into a file the link named, or creating the target of a dangling one.
TEST_F(AutoSaveTest, ALinkAtANumberedNameIsNeverFollowed) {
    const fs::path target = root_ / "target.kvg";
    fs::create_symlink(target, games_ / Numbered(0));
    EXPECT_EQ(AutoSaveText(Root(), "first\r\n"), (games_ / Numbered(1)).string());
    EXPECT_FALSE(fs::exists(fs::symlink_status(target))) << "the dangling link's target stays unmade";

    // With every name up to 999 taken the numbers go on: neither the link
    // nor what it names is replaced.
    const fs::path victim = root_ / "victim.kvg";
    std::ofstream(victim) << "precious";
    for (int number = 2; number < 999; ++number) std::ofstream(games_ / Numbered(number)) << "x";
    fs::create_symlink(victim, games_ / Numbered(999));
    EXPECT_EQ(AutoSaveText(Root(), "last\r\n"), (games_ / Numbered(1000)).string());
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_TRUE(fs::is_symlink(games_ / Numbered(999)));
    EXPECT_EQ(ReadFile(games_ / Numbered(1000)), "last\r\n");
}

// A full disk once left a numbered file with part of the game, or none of it.
TEST_F(AutoSaveTest, ASaveThatFailsLeavesNothingBehind) {
    int code = 0;
    {
        const test::FileSizeLimit limit;
        try {
            AutoSaveText(Root(), std::string(100000, 'x'));
        } catch (const IoError& error) {
            code = error.code();
        }
    }
    EXPECT_EQ(code, IoDiskFull);
    EXPECT_TRUE(fs::is_empty(games_)) << "no numbered file, no temporary file";
}

// Killed in the middle of a save, the program once left a truncated game
// that Open refuses. Wherever the kill lands, a numbered file holds a whole
// game.
TEST_F(AutoSaveTest, AKillDuringSavesLeavesOnlyWholeGames) {
    std::string game;
    for (int line = 0; line < 20000; ++line) game += "c3d4\r\n";  // long enough to be caught mid-write
    for (int kill = 0; kill < 5; ++kill) {
        const pid_t saver = Spawn([&] {
            while (true) AutoSaveText(Root(), game);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 15 * kill));
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
    }
    const std::vector<std::string> names = NumberedFiles();
    EXPECT_FALSE(names.empty());
    for (const std::string& name : names) EXPECT_EQ(ReadFile(games_ / name), game) << name;
}

}  // namespace

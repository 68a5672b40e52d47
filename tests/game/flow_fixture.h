// The game flow's test fixture: a view that keeps what a window would show
// and queues what the game's searches post until the test runs it, settings
// for games with and without the computer, a clock driven by hand and a
// scratch folder for the saved games.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/board_helpers.h"
#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/position.h"
#include "files/book.h"
#include "files/record.h"
#include "game/clocks.h"
#include "game/flow.h"
#include "game/movelist.h"
#include "notation/io.h"
#include "search/hash.h"
#include "search/monotonic_clock.h"

namespace korvel::test {

namespace fs = std::filesystem;

// Read by the search threads too.
inline std::atomic<std::int64_t> FakeNanoseconds{0};
inline std::int64_t FakeClock() { return FakeNanoseconds.load(); }
inline void Advance(int ms) { FakeNanoseconds += std::int64_t{ms} * 1'000'000; }

// What a window would show, kept as the game reports its changes.
class ShownGame : public GameView {
public:
    std::vector<std::string> lines;  // the move list, heading first
    std::int32_t currentLine = -1;
    bool clockRunning = false;
    bool computerTurns = false;
    std::vector<GameOutcome> ends;
    std::vector<GameOutcome> openedEnds;  // also in ends
    std::vector<std::string> recoveryProblems;
    std::vector<SearchReport> searchLines;
    std::vector<SearchOutcome> searchEnds;
    int analysisMoves = 0;
    std::vector<std::pair<int, int>> reviewProgress;  // done, total
    std::vector<std::int32_t> reviewChanges;
    std::vector<bool> reviewEnds;  // stopped
    // The game shown, which the view reads as a window does.
    const GameFlow* flow = nullptr;

    void GameStarted() override {
        const GameRecord& record = flow->Record();
        lines = {"heading"};
        for (std::int32_t ply = 1; ply <= record.Length(); ++ply)
            lines.push_back(MoveListLine(ply, record[ply - 1].NextMove));
        currentLine = record.Ply();
    }
    void MoveListCut(std::int32_t plies) override { lines.resize(plies + 1); }
    void MoveListAdded(const std::string& line) override { lines.push_back(line); }
    void MoveListCurrent(std::int32_t ply) override { currentLine = ply; }
    void ClockRunning(bool running) override { clockRunning = running; }
    void ComputerTurns(bool running) override { computerTurns = running; }
    void GameEnded(const GameOutcome& result) override { ends.push_back(result); }
    void OpenedGameEnded(const GameOutcome& result) override {
        openedEnds.push_back(result);
        GameEnded(result);
    }
    void RecoveryFailed(const std::string& problem) override { recoveryProblems.push_back(problem); }
    void SearchLine(const SearchReport& report) override { searchLines.push_back(report); }
    void SearchEnded(const SearchOutcome& outcome) override { searchEnds.push_back(outcome); }
    void AnalysisMoved() override { ++analysisMoves; }
    void ReviewProgress(int done, int total) override { reviewProgress.emplace_back(done, total); }
    void ReviewChanged(std::int32_t ply) override { reviewChanges.push_back(ply); }
    void ReviewEnded(bool stopped) override { reviewEnds.push_back(stopped); }

    void PostToGame(std::function<void()> task) override {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        posted_.notify_one();
    }
    // Runs the posted tasks in order, on the test's thread as a window's
    // event loop would, until done holds; false when 20 s pass without.
    bool RunTasksUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            std::function<void()> task;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                if (!posted_.wait_until(lock, deadline, [this] { return !tasks_.empty(); })) return false;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            task();
        }
        return true;
    }
    // Runs every task posted so far.
    void RunPendingTasks() {
        RunTasksUntil([this] {
            const std::lock_guard<std::mutex> lock(mutex_);
            return tasks_.empty();
        });
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
};

inline GameSettings NobodyPlays() {
    GameSettings s;
    s.Computer = ComputerSide::Neither;
    s.Control = ClockControl::Depth;
    s.MaxDepth = 4;
    s.PlayerName = "Юзер";
    return s;
}

// Time control between two people: minutes, and seconds added a move.
inline GameSettings TwoPeopleOnTheClock(std::int32_t minutes, std::int32_t increment = 0) {
    GameSettings s = NobodyPlays();
    s.Control = ClockControl::Time;
    s.TimeMinutes = minutes;
    s.IncrementSeconds = increment;
    return s;
}

inline GameSettings ComputerPlays(std::uint8_t side) {
    GameSettings s = NobodyPlays();
    s.Computer = ComputerSideOfByte(side);
    s.MaxDepth = 2;
    return s;
}

class Flow : public ::testing::Test {
protected:
    void SetUp() override {
        DrawPieceKeys(7);
        SharedHashTable().Init(1);
        SetMonotonicClock(FakeClock);
        // The process id too: the same test may run in another build's
        // test run at the same moment.
        folder_ =
            fs::temp_directory_path() / ("korvel-flow-" + std::to_string(::getpid()) + "-" +
                                         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        game_.SetFolders({folder_.string(), ""});
        view_.flow = &game_;
    }
    void TearDown() override {
        game_.CancelReview();  // before the table they search goes
        game_.CancelSearch();
        SetMonotonicClock(nullptr);
        SharedHashTable().Free();
        fs::remove_all(folder_);
    }

    // Runs the posted tasks until the running search has ended; its outcome.
    // A search stopped at once may have ended already, while the test waited
    // for its first line: then its end is the last one seen.
    SearchOutcome FinishSearch() {
        EXPECT_TRUE(view_.RunTasksUntil([&] { return !game_.Thinking(); })) << "the search never ended";
        EXPECT_FALSE(game_.Thinking());
        return view_.searchEnds.empty() ? SearchOutcome{} : view_.searchEnds.back();
    }
    // The computer's move, searched and played.
    void ComputerMoves() {
        ASSERT_TRUE(game_.StartComputerMove());
        const SearchOutcome outcome = FinishSearch();
        EXPECT_EQ(outcome.Task, SearchTask::ComputerMove);
        EXPECT_TRUE(outcome.Found);
    }

    // Plays the legal move with this long text, as the board would.
    void Play(const std::string& longText) {
        for (const Move& m : game_.LegalMoves()) {
            if (MoveToLongText(m) != longText) continue;
            game_.ApplyMove(m);
            return;
        }
        FAIL() << "no legal move " << longText << " in " << PositionToString(game_.Shown());
    }

    // A game opened from a .kvg file holding this start and no move.
    void Open(const std::string& position, std::uint8_t computerSide) {
        GameFile file;
        file.StartPosition = position;
        file.HasSettings = true;
        file.ComputerSide = computerSide;
        file.PlayerName = "\xDE\xE7\xE5\xF0";  // Windows-1251
        file.ControlMode = 2;
        file.MaxDepth = 2;
        game_.OpenGame(file);
    }

    // Four quiet plies between two people; ply p takes p seconds of its
    // mover's time from the second ply on, and White then thinks 5 s.
    void PlayFourPlies() {
        game_.NewGame(NobodyPlays());
        const char* plies[] = {"c3d4", "f6g5", "g3h4", "g7f6"};
        for (int ply = 1; ply <= 4; ++ply) {
            Advance(ply * 1000);
            if (ply > 1) game_.ClockTick();
            Play(plies[ply - 1]);
        }
        Advance(5000);
        game_.ClockTick();
    }

    void ExpectShowing(std::int32_t ply) {
        const GameRecord& record = game_.Record();
        EXPECT_EQ(record.Ply(), ply);
        EXPECT_EQ(PositionToString(game_.Shown()), record[ply].Position);
        EXPECT_EQ(game_.Shown().HashKey, ComputeHashKey(game_.Shown()));
        EXPECT_EQ(LegalMoveCount(game_.Shown()), static_cast<int>(game_.LegalMoves().size()))
            << "ply 0's moves are those shown";
        EXPECT_EQ(view_.currentLine, ply);
        EXPECT_EQ(game_.CanStepBack(), ply > 0);
        EXPECT_EQ(game_.CanStepForward(), ply < record.Length());
    }

    // The names in the games folder that start so, sorted.
    std::vector<std::string> GamesNamed(const std::string& start) const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder_ / "games", ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(start, 0) == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Auto-saved games in the games folder.
    std::size_t SavedGames() const { return GamesNamed("autosave").size(); }
    // The recovery files and their locks.
    std::vector<std::string> RecoveryFiles() const { return GamesNamed(".recovery-"); }

    fs::path folder_;
    ShownGame view_;
    GameFlow game_{view_};
};

}  // namespace korvel::test

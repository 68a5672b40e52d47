// A client in a hurry: it sends its next `pos`, `level` and `go` the moment
// it reads `done`, from another core or from the same one, as the lidraughts
// bot bridge does. Every `go` must be answered, with a move legal in the
// position just sent, thousands of times over.
#include <gtest/gtest.h>

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"
#include "hub/hubline.h"
#include "hub/hubnotation.h"
#include "hub/hubsession.h"

using namespace korvel;
using namespace korvel::hub;

namespace {

constexpr int Rounds = 10'000;
// A game longer than this starts again: the client needs positions, not an
// ending.
constexpr int MaxPlies = 120;

// The positions of the games the engine plays against itself, one per
// round, and a check of each answer against the position it was asked.
class SelfPlay {
public:
    SelfPlay() { Restart(); }

    // The lines that ask for the next move.
    std::string Request() const {
        return "pos pos=" + PositionToHub(PositionToString(position_)) + "\nlevel depth=1\ngo think\n";
    }
    // Takes the engine's `done`: "" when its move is legal here, and the
    // game goes on; otherwise what is wrong.
    std::string Answer(const std::string& done) {
        const HubLine line = ParseHubLine(done);
        if (line.Command != "done") return "not a done: " + done;
        const Move* move = FindHubMove(line.Value("move").value_or(""), legal_);
        if (!move) return "illegal in " + PositionToString(position_) + ": " + done;
        MakeMove(position_, *move);
        if (++plies_ >= MaxPlies || !Generate()) Restart();
        return {};
    }

private:
    void Restart() {
        SetStartPosition(position_);
        plies_ = 0;
        Generate();
    }
    bool Generate() {
        GenerateLegal(position_, moves_, 0);
        legal_.assign(moves_.MoveList + 1, moves_.MoveList + moves_.MoveListEnd[0] + 1);
        return !legal_.empty();
    }

    Position position_;
    MoveStack moves_;
    std::vector<Move> legal_;
    int plies_ = 0;
};

// korvel-engine hub on pipes, on the first `cores` processors this process
// may use.
class EngineProcess {
public:
    explicit EngineProcess(int cores) {
        int toEngine[2];
        int fromEngine[2];
        if (pipe(toEngine) != 0 || pipe(fromEngine) != 0) return;
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        sched_getaffinity(0, sizeof allowed, &allowed);
        cpu_set_t chosen;
        CPU_ZERO(&chosen);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu)
            if (CPU_ISSET(cpu, &allowed)) {
                CPU_SET(cpu, &chosen);
                ++taken;
            }
        pid_ = fork();
        if (pid_ == 0) {
            sched_setaffinity(0, sizeof chosen, &chosen);
            dup2(toEngine[0], STDIN_FILENO);
            dup2(fromEngine[1], STDOUT_FILENO);
            close(toEngine[1]);
            close(fromEngine[0]);
            execl(KORVEL_ENGINE_BINARY, KORVEL_ENGINE_BINARY, "hub", "--no-tables", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toEngine[0]);
        close(fromEngine[1]);
        in_ = toEngine[1];
        out_ = fromEngine[0];
    }
    ~EngineProcess() {
        if (in_ >= 0) close(in_);
        if (out_ >= 0) close(out_);
        if (pid_ > 0) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
        }
    }
    bool Started() const { return pid_ > 0 && in_ >= 0; }

    bool Send(const std::string& text) {
        return write(in_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    // The next line; false when none comes within the patience of a client
    // (an engine that hangs) or the engine is gone.
    bool ReadLine(std::string& line) {
        while (true) {
            const std::size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return true;
            }
            pollfd ready{out_, POLLIN, 0};
            if (poll(&ready, 1, 60'000) <= 0) return false;
            char chunk[4096];
            const ssize_t got = read(out_, chunk, sizeof chunk);
            if (got <= 0) return false;
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
    }
    // Closes the engine's input and waits for it: its exit status.
    int Finish() {
        close(in_);
        in_ = -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
};

void HurryTheTool(int cores, int threads) {
    EngineProcess engine(cores);
    ASSERT_TRUE(engine.Started());
    ASSERT_TRUE(engine.Send(
        "hub\nset-param name=hash value=1\nset-param name=threads value=" + std::to_string(threads) + "\ninit\n"));
    std::string line;
    while (engine.ReadLine(line) && line != "ready") {}
    ASSERT_EQ(line, "ready");
    SelfPlay game;
    for (int round = 0; round < Rounds; ++round) {
        ASSERT_TRUE(engine.Send(game.Request())) << "round " << round;
        bool read = false;
        while ((read = engine.ReadLine(line)) && line.rfind("info", 0) == 0) {}
        ASSERT_TRUE(read) << "no done in round " << round;
        ASSERT_EQ(game.Answer(line), "") << "round " << round;
    }
    const int status = engine.Finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace

TEST(HurriedClient, TheToolOnOneCoreAnswersEveryGo) {
    InitPieceKeys();
    HurryTheTool(1, 1);
}

TEST(HurriedClient, TheToolOnTwoCoresAnswersEveryGo) {
    InitPieceKeys();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    if (CPU_COUNT(&allowed) < 2) GTEST_SKIP() << "one processor only";
    HurryTheTool(2, 2);
}

// The same in one process, where ThreadSanitizer sees both sides: the
// client answers on its own thread the instant the search thread hands
// over `done`.
TEST(HurriedClient, ASessionAnswersEveryGoSentTheMomentDoneArrives) {
    InitPieceKeys();
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<std::string> dones;
    HubSession session([&](const std::string& line) {
        if (line.rfind("done", 0) != 0) return;
        const std::lock_guard<std::mutex> hold(lock);
        dones.push_back(line);
        arrived.notify_one();
    });
    session.Handle("set-param name=hash value=1");
    session.Handle("set-param name=threads value=2");
    session.Handle("init");
    SelfPlay game;
    for (int round = 0; round < Rounds; ++round) {
        std::string request = game.Request();
        for (std::size_t start = 0, end; (end = request.find('\n', start)) != std::string::npos; start = end + 1)
            session.Handle(std::string_view(request).substr(start, end - start));
        std::unique_lock<std::mutex> hold(lock);
        ASSERT_TRUE(arrived.wait_for(hold, std::chrono::seconds(60), [&] { return !dones.empty(); }))
            << "no done in round " << round;
        ASSERT_EQ(dones.size(), 1u) << "round " << round;
        const std::string done = dones.front();
        dones.clear();
        hold.unlock();
        ASSERT_EQ(game.Answer(done), "") << "round " << round;
    }
    EXPECT_FALSE(session.Handle("quit"));
}

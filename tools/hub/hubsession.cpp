#include "hub/hubsession.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/generator.h"
#include "engine/move.h"
#include "engine/random.h"
#include "game/draws.h"
#include "search/levels.h"
#include "hub/hubline.h"
#include "hub/hubnotation.h"

namespace korvel::hub {

namespace {

constexpr int MinHashMB = 1;
constexpr int MaxHashMB = 4096;

// Reads a whole or real number; nothing for anything else.
template <typename T>
bool ReadNumber(std::string_view text, T& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// Scores are the side to move's, in men (a man is 100 of the engine's units).
std::string Men(std::int32_t score) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", score / 100.0);
    return text;
}

// Turns the search's best lines into `info` lines, and hands on a `stop`
// that came before the search had begun to listen.
class InfoHost : public EngineHost {
public:
    InfoHost(std::function<void(const std::string&)> send, ThreadPool& pool, const std::atomic<bool>& stop)
        : send_(std::move(send)), pool_(pool), stop_(stop) {}

    void ProcessMessages() override {
        if (stop_.load(std::memory_order_relaxed)) pool_.Stop();
    }

    void BestLineFound(const SearchReport& report) override {
        std::string pv;
        for (int i = 0; i < report.LineLength; ++i) {
            if (i > 0) pv += ' ';
            pv += MoveToHub(report.Line[i]);
        }
        const double seconds = report.ElapsedMs / 1000.0;
        const double mnps = report.ElapsedMs > 0 ? report.Nodes / (report.ElapsedMs * 1000.0) : 0.0;
        char speed[32];
        std::snprintf(speed, sizeof speed, "%.2f", mnps);
        send_(HubLineWriter("info")
                  .Add("depth", report.Depth)
                  .Add("score", Men(report.Score))
                  .Add("nodes", static_cast<long long>(report.Nodes))
                  .Add("time", Seconds(seconds))
                  .Add("nps", speed)
                  .Add("pv", pv)
                  .Text());
    }

private:
    std::function<void(const std::string&)> send_;
    ThreadPool& pool_;
    const std::atomic<bool>& stop_;
};

}  // namespace

HubSession::HubSession(Output output)
    : output_(std::move(output)), levelSeed_(RandomSource::ClockSeed()), moves_(std::make_unique<MoveStack>()) {}

HubSession::~HubSession() { StopSearch(); }

void HubSession::Send(const std::string& line) {
    const std::lock_guard<std::mutex> lock(outputLock_);
    output_(line);
}

void HubSession::WaitForSearch() {
    if (search_.joinable()) search_.join();
}

void HubSession::StopSearch() {
    RequestStop();
    WaitForSearch();
}

void HubSession::RequestStop() {
    stopRequested_.store(true, std::memory_order_relaxed);
    if (pool_) pool_->Stop();
}

bool HubSession::Handle(std::string_view text) {
    const HubLine line = ParseHubLine(text);
    const std::string& command = line.Command;
    const bool searching = searching_.load(std::memory_order_acquire);

    // While a search runs only these three are allowed.
    if (command == "ping") {
        Send("pong");
        return true;
    }
    if (command == "stop") {
        if (searching) RequestStop();
        return true;
    }
    if (command == "ponder-hit") return true;  // no pondering: the search goes on
    if (command == "quit") {
        StopSearch();
        return false;
    }
    if (command.empty()) return true;
    if (searching) {
        Send(HubLineWriter("error").Add("message", "busy searching: only ping, stop and quit now").Text());
        return true;
    }
    // A search that has sent its done is over; its thread may still be
    // leaving.
    WaitForSearch();

    if (command == "hub") {
        Introduce();
    } else if (command == "set-param") {
        SetParameter(line.Value("name").value_or(""), line.Value("value").value_or(""));
    } else if (command == "init") {
        if (!initialised_ || table_.SizeMB() != hashMB_) SizeTables();
        initialised_ = true;
        Send("ready");
    } else if (command == "new-game") {
        if (initialised_) {
            table_.Clear();
            strongTable_.Clear();
        }
    } else if (command == "pos") {
        SetPosition(line.Value("pos").value_or(""), line.Value("moves").value_or(""));
    } else if (command == "level") {
        SetLevel(text);
    } else if (command == "go") {
        Go(line.Has("analyze") || line.Has("analyse"));
    }
    // Anything else is a command of a later version: ignored, as the
    // protocol asks.
    return true;
}

void HubSession::Introduce() {
    Send(HubLineWriter("id")
             .Add("name", "Korvel")
             .Add("version", KORVEL_HUB_VERSION)
             .Add("author", "Korvel developers")
             .Add("country", "?")
             .Text());
    Send(HubLineWriter("param")
             .Add("name", "variant")
             .Add("value", "russian")
             .Add("type", "enum")
             .Add("values", "russian")
             .Text());
    Send(HubLineWriter("param")
             .Add("name", "engine")
             .Add("value", engine_ == SearchKind::Classic ? "classic" : "strong")
             .Add("type", "enum")
             .Add("values", "strong classic")
             .Text());
    Send(HubLineWriter("param")
             .Add("name", "level")
             .Add("value", level_)
             .Add("type", "int")
             .Add("min", FullStrength)
             .Add("max", MaxLevel)
             .Text());
    Send(HubLineWriter("param")
             .Add("name", "eval")
             .Add("value", eval_ == EvalKind::Classic ? "classic" : "trained")
             .Add("type", "enum")
             .Add("values", "trained classic")
             .Text());
    Send(HubLineWriter("param")
             .Add("name", "threads")
             .Add("value", threads_)
             .Add("type", "int")
             .Add("min", 1)
             .Add("max", MaxThreads)
             .Text());
    Send(HubLineWriter("param")
             .Add("name", "hash")
             .Add("value", hashMB_)
             .Add("type", "int")
             .Add("min", MinHashMB)
             .Add("max", MaxHashMB)
             .Text());
    Send("wait");
}

void HubSession::SizeTables() {
    table_.Init(hashMB_);
    strongTable_.Init(hashMB_);
}

void HubSession::SetParameter(std::string_view name, std::string_view value) {
    if (name == "hash") {
        int megabytes = 0;
        if (!ReadNumber(value, megabytes) || megabytes < MinHashMB || megabytes > MaxHashMB) {
            Send(HubLineWriter("error")
                     .Add("message", "hash must be a whole number of megabytes from 1 to 4096")
                     .Text());
            return;
        }
        hashMB_ = megabytes;
        if (initialised_) SizeTables();
    } else if (name == "engine") {
        if (value == "strong")
            engine_ = SearchKind::Strong;
        else if (value == "classic")
            engine_ = SearchKind::Classic;
        else
            Send(HubLineWriter("error").Add("message", "engine must be strong or classic").Text());
    } else if (name == "eval") {
        if (value == "trained")
            eval_ = EvalKind::Trained;
        else if (value == "classic")
            eval_ = EvalKind::Classic;
        else
            Send(HubLineWriter("error").Add("message", "eval must be trained or classic").Text());
    } else if (name == "threads") {
        int threads = 0;
        if (!ReadNumber(value, threads) || threads < 1 || threads > MaxThreads) {
            Send(HubLineWriter("error")
                     .Add("message", "threads must be a whole number from 1 to " + std::to_string(MaxThreads))
                     .Text());
            return;
        }
        threads_ = threads;
    } else if (name == "level") {
        const int level = ReadLevel(value);
        if (level < 0) {
            Send(HubLineWriter("error")
                     .Add("message", "level must be 0 (full strength) or a whole number from 1 to " +
                                         std::to_string(MaxLevel))
                     .Text());
            return;
        }
        level_ = level;
    } else if (name == "variant") {
        if (value != "russian")
            Send(HubLineWriter("error").Add("message", "only the variant russian is played").Text());
    }
}

void HubSession::SetPosition(std::string_view hub, std::string_view moves) {
    haveRoot_ = false;
    const std::optional<std::string> text = PositionFromHub(hub);
    if (!text) {
        Send(HubLineWriter("error")
                 .Add("message", "pos must be W or B and 32 squares of w b W B e")
                 .Text());
        return;
    }
    if (const std::string problem = CheckPositionText(*text); !problem.empty()) {
        Send(HubLineWriter("error").Add("message", "pos: " + problem).Text());
        return;
    }
    Position position;
    korvel::SetPosition(position, *text);
    DrawWatch watch(*text);

    std::size_t start = 0;
    while (start < moves.size()) {
        std::size_t end = moves.find(' ', start);
        if (end == std::string_view::npos) end = moves.size();
        const std::string_view move = moves.substr(start, end - start);
        start = end + 1;
        if (move.empty()) continue;
        GenerateLegal(position, *moves_, 0);
        const std::vector<tmove> legal(moves_->MoveList + 1, moves_->MoveList + moves_->MoveListEnd[0] + 1);
        const tmove* found = FindHubMove(move, legal);
        if (!found) {
            Send(HubLineWriter("error").Add("message", "moves: " + std::string(move) + " is not a legal move").Text());
            return;
        }
        watch.Play(*found);
        MakeMove(position, *found);
    }
    watch.FillGamePath(*rootPath_, true);
    root_ = position;
    haveRoot_ = true;
}

void HubSession::SetLevel(std::string_view text) {
    const HubLine line = ParseHubLine(text);
    Limits limits;
    limits.Infinite = line.Has("infinite");
    bool ok = true;
    if (const auto depth = line.Value("depth")) ok &= ReadNumber(*depth, limits.Depth) && limits.Depth >= 1;
    if (const auto nodes = line.Value("nodes")) ok &= ReadNumber(*nodes, limits.Nodes) && limits.Nodes >= 1;
    if (const auto moveTime = line.Value("move-time"))
        ok &= ReadNumber(*moveTime, limits.MoveTime) && limits.MoveTime > 0;
    if (const auto time = line.Value("time")) ok &= ReadNumber(*time, limits.Time) && limits.Time >= 0;
    if (const auto inc = line.Value("inc")) ok &= ReadNumber(*inc, limits.Increment) && limits.Increment >= 0;
    if (const auto moves = line.Value("moves")) ok &= ReadNumber(*moves, limits.MovesToGo) && limits.MovesToGo >= 0;
    if (!ok) {
        Send(HubLineWriter("error").Add("message", "level: a value is not a positive number").Text());
        return;
    }
    limits_ = limits;
}

SearchOptions HubSession::OptionsForSearch(bool analyse) const {
    SearchOptions options;
    options.Game = rootPath_.get();
    options.Threads = threads_;
    options.Kind = engine_;
    options.Tables = tables_;
    // An analysis shows the position as it is: full strength.
    options.Eval = eval_;
    options.Analysis = analyse || limits_.Infinite;
    if (!analyse) options.Level = level_;
    if (limits_.Depth > 0) options.MaxDepth = std::min(limits_.Depth, 99);
    if (limits_.Nodes > 0) options.MaxNodes = limits_.Nodes;
    double seconds = 0;
    if (limits_.MoveTime > 0) {
        seconds = limits_.MoveTime;
    } else if (limits_.Time > 0 || limits_.Increment > 0) {
        // A share of what is left, and most of the increment; never more than
        // half the clock, so a sudden-death game is not lost on time.
        const int movesLeft = limits_.MovesToGo > 0 ? std::min(limits_.MovesToGo, 40) : 30;
        seconds = limits_.Time / movesLeft + limits_.Increment * 0.8;
        seconds = std::min(seconds, limits_.Time * 0.5 + limits_.Increment * 0.8);
    }
    if (seconds > 0 && !options.Analysis)
        options.TimeBudgetMs = static_cast<std::int32_t>(std::clamp(seconds * 1000.0, 1.0, 2.0e9));
    // Without any limit `go think` still ends: a time as the program's own
    // depth control would give, well under a GUI's patience.
    if (!options.Analysis && limits_.Depth == 0 && limits_.Nodes == 0 && seconds <= 0) options.TimeBudgetMs = 1000;
    return options;
}

void HubSession::Go(bool analyse) {
    if (!initialised_) {
        SizeTables();
        initialised_ = true;
    }
    if (!haveRoot_) {
        Send(HubLineWriter("error").Add("message", "go needs a position (pos) first").Text());
        return;
    }
    if (!pool_) {
        pool_ = std::make_unique<ThreadPool>(table_);
        pool_->SetStrongTable(&strongTable_);
    }
    pool_->Main().Pos = root_;
    SearchOptions options = OptionsForSearch(analyse);
    // Each search its own luck, so that a game at a level is not the same
    // game every time.
    options.LevelSeed = levelSeed_ + ++searches_;
    stopRequested_.store(false, std::memory_order_relaxed);
    searching_.store(true, std::memory_order_release);
    search_ = std::thread([this, options] {
        InfoHost host([this](const std::string& line) { Send(line); }, *pool_, stopRequested_);
        pool_->Main().SetHost(&host);
        tmove best;
        // Think forgets a Stop that came before it began; the host's first
        // poll (after the first line, or 200,000 nodes) brings it back.
        const bool found = pool_->Think(best, options);
        pool_->Main().SetHost(nullptr);
        if (!found) {
            Send(HubLineWriter("error").Add("message", "the side to move has no legal move").Text());
            Send("done");
        } else {
            Send(HubLineWriter("done").Add("move", MoveToHub(best)).Text());
        }
        searching_.store(false, std::memory_order_release);
    });
}

}  // namespace korvel::hub

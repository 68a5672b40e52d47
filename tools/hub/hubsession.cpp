#include "hub/hubsession.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/generator.h"
#include "engine/move.h"
#include "engine/random.h"
#include "game/draws.h"
#include "hub/hublimits.h"
#include "hub/hubline.h"
#include "hub/hubnotation.h"
#include "search/levels.h"

namespace korvel::hub {

namespace {

constexpr int MinHashMB = 1;
constexpr int MaxHashMB = 4096;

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

// An `info` line for a best line of the search; with several lines shown,
// its rank (1 the best) as multipv, the name UCI-style engines give it.
std::string InfoLine(const SearchReport& report, MoveSquares squares, bool ranked) {
    std::string pv;
    for (int i = 0; i < report.LineLength; ++i) {
        if (i > 0) pv += ' ';
        pv += MoveToHub(report.Line[i], squares);
    }
    const double seconds = report.ElapsedMs / 1000.0;
    const double mnps = report.ElapsedMs > 0 ? report.Nodes / (report.ElapsedMs * 1000.0) : 0.0;
    char speed[32];
    std::snprintf(speed, sizeof speed, "%.2f", mnps);
    HubLineWriter info("info");
    info.Add("depth", report.Depth);
    if (ranked) info.Add("multipv", report.LineIndex + 1);
    return info.Add("score", Men(report.Score))
        .Add("nodes", static_cast<long long>(report.Nodes))
        .Add("time", Seconds(seconds))
        .Add("nps", speed)
        .Add("pv", pv)
        .Text();
}

}  // namespace

HubSession::HubSession(Output output)
    : output_(std::move(output)), levelSeed_(RandomSource::ClockSeed()), moves_(std::make_unique<MoveStack>()) {}

HubSession::~HubSession() {
    search_.Stop();
    search_.Wait();
}

void HubSession::Send(const std::string& line) {
    const std::lock_guard<std::mutex> lock(outputLock_);
    output_(line);
}

void HubSession::SendError(const std::string& message) { Send(HubLineWriter("error").Add("message", message).Text()); }

bool HubSession::Handle(std::string_view text) {
    const HubLine line = ParseHubLine(text);
    const std::string& command = line.Command;

    // While a search runs only these are taken.
    if (command == "ping") {
        Send("pong");
        return true;
    }
    if (command == "stop") {
        search_.Stop();
        return true;
    }
    if (command == "ponder-hit") return true;  // no pondering: the search goes on
    if (command == "quit") {
        search_.Stop();
        search_.Wait();
        return false;
    }
    if (command.empty()) return true;
    if (search_.Running()) {
        SendError("busy searching: only ping, stop and quit now");
        return true;
    }
    // A search that is over may still be sending its done.
    search_.Wait();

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
        SetLevel(line);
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
             .Add("values", "strong selective classic")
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
             .Add("value", EvalKindName(eval_))
             .Add("type", "enum")
             .Add("values", "trained network classic")
             .Text());
    Send(HubLineWriter("param")
             .Add("name", "squares")
             .Add("value", squares_ == MoveSquares::FromA1 ? "a1" : "b8")
             .Add("type", "enum")
             .Add("values", "b8 a1")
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
    Send(HubLineWriter("param")
             .Add("name", "multipv")
             .Add("value", lines_)
             .Add("type", "int")
             .Add("min", 1)
             .Add("max", MaxLines)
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
        if (!ReadHubNumber(value, megabytes) || megabytes < MinHashMB || megabytes > MaxHashMB) {
            SendError("hash must be a whole number of megabytes from 1 to 4096");
            return;
        }
        hashMB_ = megabytes;
        if (initialised_) SizeTables();
    } else if (name == "engine") {
        if (const std::optional<SearchKind> kind = SearchKindNamed(value))
            engine_ = *kind;
        else
            SendError("engine must be selective (or strong) or classic");
    } else if (name == "eval") {
        if (const std::optional<EvalKind> kind = EvalKindNamed(value))
            eval_ = *kind;
        else
            SendError(std::string("eval must be ") + EvalKindNames);
    } else if (name == "threads") {
        int threads = 0;
        if (!ReadHubNumber(value, threads) || threads < 1 || threads > MaxThreads) {
            SendError("threads must be a whole number from 1 to " + std::to_string(MaxThreads));
            return;
        }
        threads_ = threads;
    } else if (name == "multipv") {
        int lines = 0;
        if (!ReadHubNumber(value, lines) || lines < 1 || lines > MaxLines) {
            SendError("multipv must be a whole number of lines from 1 to " + std::to_string(MaxLines));
            return;
        }
        lines_ = lines;
    } else if (name == "level") {
        const int level = ReadLevel(value);
        if (level < 0) {
            SendError("level must be 0 (full strength) or a whole number from 1 to " + std::to_string(MaxLevel));
            return;
        }
        level_ = level;
    } else if (name == "squares") {
        if (value == "b8")
            squares_ = MoveSquares::FromB8;
        else if (value == "a1")
            squares_ = MoveSquares::FromA1;
        else
            SendError("squares must be b8 (lidraughts, the position's own numbering) or a1 (pydraughts 0.6)");
    } else if (name == "variant") {
        if (value != "russian") SendError("only the variant russian is played");
    }
}

void HubSession::SetPosition(std::string_view hub, std::string_view moves) {
    haveRoot_ = false;
    limits_ = HubLimits{};
    const std::optional<std::string> text = PositionFromHub(hub);
    if (!text) {
        SendError("pos must be W or B and 32 squares of w b W B e");
        return;
    }
    if (const std::string problem = CheckPositionText(*text); !problem.empty()) {
        SendError("pos: " + problem);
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
        const std::vector<Move> legal(moves_->MoveList + 1, moves_->MoveList + moves_->MoveListEnd[0] + 1);
        const HubMoveMatch found = MatchHubMove(move, legal, squares_);
        if (!found.Matched) {
            SendError("moves: " + std::string(move) + " " + found.Problem);
            return;
        }
        watch.Play(*found.Matched);
        MakeMove(position, *found.Matched);
    }
    watch.FillGamePath(*rootPath_, true);
    root_ = position;
    haveRoot_ = true;
}

void HubSession::SetLevel(const HubLine& line) {
    if (const std::string problem = limits_.Read(line); !problem.empty()) SendError(problem);
}

SearchOptions HubSession::OptionsForSearch(bool analyse) const {
    SearchOptions options;
    options.Game = rootPath_.get();
    options.Threads = threads_;
    options.Kind = engine_;
    options.Tables = tables_;
    options.Eval = eval_;
    // An analysis shows the position as it is: full strength.
    if (!analyse) options.Level = level_;
    // Several lines are for an analysis; a game's move comes from one.
    if (analyse) options.Lines = lines_;
    ApplyLimits(limits_, analyse, options);
    return options;
}

void HubSession::Go(bool analyse) {
    if (!initialised_) {
        SizeTables();
        initialised_ = true;
    }
    if (!haveRoot_) {
        limits_ = HubLimits{};
        SendError("go needs a position (pos) first");
        Send("done");
        return;
    }
    search_.Pool().SetSelectiveTable(&strongTable_);
    SearchOptions options = OptionsForSearch(analyse);
    limits_ = HubLimits{};
    // Each search its own luck, so that a game at a level is not the same
    // game every time.
    options.LevelSeed = levelSeed_ + ++searches_;
    // Only the selective search shows several lines.
    const bool ranked = options.Lines > 1 && options.Kind == SearchKind::Selective;
    search_.Start(
        root_, options,
        [this, squares = squares_, ranked](const SearchReport& report) { Send(InfoLine(report, squares, ranked)); },
        [this, squares = squares_](const BackgroundSearch::Result& result) {
            if (!result.Found) {
                SendError("the side to move has no legal move");
                Send("done");
            } else {
                Send(HubLineWriter("done").Add("move", MoveToHub(result.BestMove, squares)).Text());
            }
        });
}

}  // namespace korvel::hub

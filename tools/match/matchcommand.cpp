#include "match/matchcommand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "match/match.h"
#include "search/levels.h"
#include "text/book.h"
#include "text/gameboard.h"
#include "text/gamefile.h"
#include "text/pdn.h"
#include "text/pdngames.h"

namespace korvel::match {

namespace {

bool IsFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

using Args = std::vector<std::string_view>;

long long ReadWhole(std::string_view text, long long low, long long high, const std::string& what) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw std::invalid_argument(what + " must be a whole number from " + std::to_string(low) + " to " +
                                    std::to_string(high) + ", got '" + std::string(text) + "'");
    return value;
}

// One limit of a move: "time" in ms (a budget the search may leave early, as
// from a clock), "movetime" in ms (all of it used), "nodes" or "depth".
void SetLimit(SearchOptions& options, std::string_view key, std::string_view value, const std::string& where) {
    options.MaxDepth = 99;
    options.MaxNodes = 0;
    options.TimeBudgetMs = DepthControlBudget;
    options.WholeBudget = key == "movetime";
    if (key == "time" || key == "movetime")
        options.TimeBudgetMs = static_cast<std::int32_t>(ReadWhole(value, 1, 3'600'000, where + std::string(key)));
    else if (key == "nodes")
        options.MaxNodes = ReadWhole(value, 1, 1'000'000'000'000, where + "nodes");
    else
        options.MaxDepth = static_cast<int>(ReadWhole(value, 1, 99, where + "depth"));
}

// "reductions+probcut": the parts of the selective search a side leaves out.
std::uint16_t ReadLeftOut(std::string_view text, const std::string& option) {
    static constexpr std::pair<std::string_view, SearchPart> Parts[] = {
        {"aspiration", PartAspiration}, {"reductions", PartReductions}, {"probcut", PartProbCut},
        {"extensions", PartExtensions}, {"ageing", PartAgeing},         {"ordering", PartOrdering},
        {"matebounds", PartMateBounds}, {"drawrules", PartDrawRules},
        {"singular", PartSingular}};
    std::uint16_t leftOut = 0;
    while (true) {
        const std::size_t plus = text.find('+');
        const std::string_view name = text.substr(0, plus);
        const auto* part = std::find_if(std::begin(Parts), std::end(Parts), [&](const auto& p) { return p.first == name; });
        if (part == std::end(Parts)) {
            std::string known;
            for (const auto& [partName, bit] : Parts) known += (known.empty() ? "" : ", ") + std::string(partName);
            throw std::invalid_argument(option + ": without takes parts joined by + (" + known + "), got '" +
                                        std::string(name) + "'");
        }
        leftOut |= part->second;
        if (plus == std::string_view::npos) return leftOut;
        text = text.substr(plus + 1);
    }
}

// "name=fast,time=100,hash=32": what differs from the shared limits.
void ReadSetup(std::string_view text, EngineSetup& setup, const std::string& option,
               const tables::TableSet* tables) {
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos)
            throw std::invalid_argument(option + ": '" + std::string(item) + "' is not KEY=VALUE");
        const std::string_view key = item.substr(0, equals);
        const std::string_view value = item.substr(equals + 1);
        const std::string where = option + " ";
        if (key == "name") {
            if (value.empty()) throw std::invalid_argument(option + ": the name is empty");
            setup.Name = std::string(value);
        } else if (key == "time" || key == "movetime" || key == "nodes" || key == "depth") {
            SetLimit(setup.Options, key, value, where);
        } else if (key == "level") {
            setup.Options.Level = ReadLevel(value);
            if (setup.Options.Level < 0)
                throw std::invalid_argument(option + ": level must be full, 0 or a whole number from 1 to " +
                                            std::to_string(MaxLevel) + ", got '" + std::string(value) + "'");
        } else if (key == "hash") {
            setup.HashMB = static_cast<int>(ReadWhole(value, 1, 4096, where + "hash"));
        } else if (key == "threads") {
            setup.Options.Threads = static_cast<int>(ReadWhole(value, 1, 256, where + "threads"));
        } else if (key == "engine") {
            if (value == "classic")
                setup.Options.Kind = SearchKind::Classic;
            else if (value == "strong")
                setup.Options.Kind = SearchKind::Strong;
            else
                throw std::invalid_argument(option + ": engine must be strong or classic, got '" +
                                            std::string(value) + "'");
        } else if (key == "tables") {
            if (value != "on" && value != "off")
                throw std::invalid_argument(option + ": tables must be on or off, got '" + std::string(value) + "'");
            setup.Options.Tables = value == "on" ? tables : nullptr;
        } else if (key == "eval") {
            if (value == "classic")
                setup.Options.Eval = EvalKind::Classic;
            else if (value == "trained")
                setup.Options.Eval = EvalKind::Trained;
            else
                throw std::invalid_argument(option + ": eval must be trained or classic, got '" +
                                            std::string(value) + "'");
        } else if (key == "without") {
            setup.Options.LeftOut = ReadLeftOut(value, option);
        } else {
            throw std::invalid_argument(option + ": unknown key '" + std::string(key) +
                                        "' (name, engine, eval, level, threads, time, movetime, nodes, depth, hash, "
                                        "tables, without)");
        }
    }
}

const char* ReasonText(const MatchGame& game) {
    if (game.Result.End == GameEnd::Draw && game.Result.Reason == EndReason::None) return "ply limit";
    return EndReasonName(game.Result.Reason);
}

std::string ResultText(const MatchGame& game) {
    switch (game.Result.End) {
        case GameEnd::WhiteWins: return "1-0";
        case GameEnd::BlackWins: return "0-1";
        default: return "1/2-1/2";
    }
}

// The games a match cut short (a machine switched off, a session ended) left
// in its PDN file. Each must be a game of this schedule: its round a game
// number, its opening and its players' names and colours those of that
// number, so that a file of another match is refused rather than added to.
// Adds their numbers to schedule.Played and returns the first side's tally.
MatchTally ReadPlayedGames(const std::string& path, MatchSchedule& schedule) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::invalid_argument(path + ": cannot be read to resume the match");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<tgamefileread> read = ReadPdnGames(text);
    MatchTally tally;
    for (std::size_t k = 0; k < read.size(); ++k) {
        const std::string where = path + ": game " + std::to_string(k + 1) + " of the file";
        if (!read[k].Ok)
            throw std::invalid_argument(where + " does not read (line " + std::to_string(read[k].Line) + ": " +
                                        read[k].Problem + "); mend or remove it to resume");
        const tgamefile& game = read[k].Game;
        const tpdnheader header = PdnHeaderOf(game);
        const int number =
            static_cast<int>(ReadWhole(header.Round, 1, ScheduledGames(schedule), where + ": its round"));
        if (!schedule.Played.insert(number).second)
            throw std::invalid_argument(where + " is game " + header.Round + " again");
        const bool firstIsWhite = number % 2 == 1;
        const std::string& white = firstIsWhite ? schedule.First.Name : schedule.Second.Name;
        const std::string& black = firstIsWhite ? schedule.Second.Name : schedule.First.Name;
        const std::size_t opening = (number - 1) / 2 % schedule.Openings.size();
        if (header.White != white || header.Black != black || game.StartPosition != schedule.Openings[opening])
            throw std::invalid_argument(where + " (round " + header.Round + ") is not that game of this match: " +
                                        "it should be " + white + " - " + black + " from opening " +
                                        std::to_string(opening + 1));
        if (game.Result.End == GameEnd::None)
            throw std::invalid_argument(where + " (round " + header.Round + ") has no result");
        MatchGame played;
        played.Result = game.Result;
        played.FirstIsWhite = firstIsWhite;
        tally.Add(FirstSidePoints(played));
    }
    return tally;
}

constexpr const char* Usage =
    "match [--games N] [--concurrency N] [--time MS | --movetime MS | --nodes N | --depth N]\n"
    "      [--first KEY=VALUE,...] [--second KEY=VALUE,...] [--book FILE]\n"
    "      [--pdn FILE [--resume]] [--max-plies N] [--no-draw-rules] [--tables DIR | --no-tables]";

}  // namespace

std::string FindBook(const char* executable) {
    std::string folder = executable;
    folder = folder.substr(0, folder.find_last_of('/') + 1);
    for (const std::string& candidate :
         {std::string("fly.dat"), std::string("data/fly.dat"), folder + "../share/korvel/fly.dat",
          folder + "../../share/korvel/fly.dat", folder + "../data/fly.dat"})
        if (IsFile(candidate)) return candidate;
    throw std::invalid_argument("no opening book found (fly.dat here, in data/, or installed); give --book FILE");
}

std::vector<std::string> BookOpenings(const std::string& path) {
    const BookReadResult read = ReadBook(path);
    if (!read.ok) throw std::invalid_argument(read.error);
    std::vector<std::string> openings;
    std::set<std::string> seen;
    for (const std::string& line : Book) {
        if (line.empty()) continue;
        SetStartPosition();
        if (!PlayBookLine(line).ok) continue;
        const std::string position = PositionToString();
        if (position == InitialPosition || CountLegalMoves() == 0) continue;
        if (seen.insert(position).second) openings.push_back(position);
    }
    if (openings.empty()) throw std::invalid_argument(path + ": the book holds no opening");
    return openings;
}

int RunMatchCommand(const Args& args, const char* executable, const tables::TableSet* tables) {
    MatchSchedule schedule;
    schedule.First.Name = "first";
    schedule.Second.Name = "second";
    schedule.Games = 100;
    schedule.Concurrency = 1;
    SearchOptions shared;
    SetLimit(shared, "time", "100", "--time");
    shared.Tables = tables;
    std::string firstText, secondText, bookPath, pdnPath;
    bool resume = false;

    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const auto value = [&]() -> std::string_view {
            if (i + 1 >= args.size()) throw std::invalid_argument(std::string(arg) + " needs a value");
            return args[++i];
        };
        if (arg == "--games")
            schedule.Games = static_cast<int>(ReadWhole(value(), 2, 1'000'000, "--games"));
        else if (arg == "--concurrency")
            schedule.Concurrency = static_cast<int>(ReadWhole(value(), 1, 256, "--concurrency"));
        else if (arg == "--time" || arg == "--movetime" || arg == "--nodes" || arg == "--depth")
            SetLimit(shared, arg.substr(2), value(), std::string(arg) + " ");
        else if (arg == "--first")
            firstText = value();
        else if (arg == "--second")
            secondText = value();
        else if (arg == "--book")
            bookPath = value();
        else if (arg == "--pdn")
            pdnPath = value();
        else if (arg == "--resume")
            resume = true;
        else if (arg == "--max-plies")
            schedule.Rules.MaxPlies = static_cast<int>(ReadWhole(value(), 1, 100'000, "--max-plies"));
        else if (arg == "--no-draw-rules")
            schedule.Rules.DrawRules = false;
        else
            throw std::invalid_argument("unknown argument '" + std::string(arg) + "'; usage: " + Usage);
    }
    if (resume && pdnPath.empty()) throw std::invalid_argument("--resume needs --pdn FILE, the match's games so far");
    schedule.First.Options = shared;
    schedule.Second.Options = shared;
    ReadSetup(firstText, schedule.First, "--first", tables);
    ReadSetup(secondText, schedule.Second, "--second", tables);
    if (schedule.First.Name == schedule.Second.Name) schedule.Second.Name += "-2";
    schedule.Openings = BookOpenings(bookPath.empty() ? FindBook(executable) : bookPath);

    // A match's games are kept as they finish; an existing file is never
    // overwritten, so that a second run cannot destroy the first one's. A
    // resumed match adds to its file.
    const int games = ScheduledGames(schedule);
    MatchTally before;
    std::ofstream pdn;
    if (!pdnPath.empty()) {
        const bool exists = ::access(pdnPath.c_str(), F_OK) == 0;
        if (exists && !resume)
            throw std::invalid_argument(pdnPath + ": the file exists already; give a new name, or --resume");
        if (exists) before = ReadPlayedGames(pdnPath, schedule);
        pdn.open(pdnPath, std::ios::binary | std::ios::app);
        if (!pdn) throw std::invalid_argument(pdnPath + ": cannot be written");
    }

    std::printf("%s vs %s: %d games from %zu openings, %d at once\n", schedule.First.Name.c_str(),
                schedule.Second.Name.c_str(), games, schedule.Openings.size(), schedule.Concurrency);
    if (before.Games() > 0)
        std::printf("resumed from %s: %d games played, %s\n", pdnPath.c_str(), before.Games(),
                    DescribeTally(before).c_str());
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    // The file's games and those played now: the whole match's tally.
    MatchTally running = before;
    RunMatch(schedule, [&](const MatchGame& game) {
        running.Add(FirstSidePoints(game));
        const std::string& white = game.FirstIsWhite ? schedule.First.Name : schedule.Second.Name;
        const std::string& black = game.FirstIsWhite ? schedule.Second.Name : schedule.First.Name;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("game %d/%d  %s - %s  %s  %s, %zu plies  |  %d/%d  %s  (%.0f s)\n", game.Number, games,
                    white.c_str(), black.c_str(), ResultText(game).c_str(), ReasonText(game), game.Moves.size(),
                    running.Games(), games, DescribeTally(running).c_str(), seconds);
        std::fflush(stdout);
        if (pdn.is_open()) {
            tgamefile file;
            file.StartPosition = game.Start;
            file.Moves = game.Moves;
            file.Result = game.Result;
            tpdnheader header;
            header.Event = "Korvel match";
            header.Round = std::to_string(game.Number);
            header.White = white;
            header.Black = black;
            pdn << PdnText(file, header) << "\r\n";
            pdn.flush();
        }
    });
    std::printf("%s vs %s: %s\n", schedule.First.Name.c_str(), schedule.Second.Name.c_str(),
                DescribeTally(running).c_str());
    if (pdn.is_open() && !pdn) {
        std::fprintf(stderr, "korvel-engine: %s: the games could not all be written\n", pdnPath.c_str());
        return 1;
    }
    return 0;
}

}  // namespace korvel::match

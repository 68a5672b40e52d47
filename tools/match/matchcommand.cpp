#include "match/matchcommand.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "files/book.h"
#include "files/gamefile.h"
#include "match/match.h"
#include "notation/pdn.h"
#include "notation/pdngames.h"
#include "output/appendedfile.h"
#include "output/outputerror.h"
#include "search/levels.h"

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

// The file name an option gives; an empty one would quietly mean no file,
// and games the user expects in one would be in none.
std::string FileNameOf(std::string_view value, std::string_view option) {
    if (value.empty()) throw std::invalid_argument(std::string(option) + " needs a file name");
    return std::string(value);
}

// The match's limit, given by option: one kind, that a side's own limit
// replaces. Given again, the same kind's last value holds.
void SetSharedLimit(SearchOptions& options, std::string_view& given, std::string_view option, std::string_view value) {
    if (!given.empty() && given != option)
        throw std::invalid_argument(std::string(given) + " and " + std::string(option) +
                                    ": give one limit a move (--time, --movetime, --nodes or --depth)");
    given = option;
    SetLimit(options, option.substr(2), value, std::string(option) + " ");
}

// "reductions+probcut": the parts of the selective search a side leaves out.
std::uint16_t ReadLeftOut(std::string_view text, const std::string& option) {
    static constexpr std::pair<std::string_view, SearchPart> Parts[] = {
        {"aspiration", PartAspiration}, {"reductions", PartReductions}, {"probcut", PartProbCut},
        {"extensions", PartExtensions}, {"ageing", PartAgeing},         {"ordering", PartOrdering},
        {"matebounds", PartMateBounds}, {"drawrules", PartDrawRules},   {"singular", PartSingular}};
    std::uint16_t leftOut = 0;
    while (true) {
        const std::size_t plus = text.find('+');
        const std::string_view name = text.substr(0, plus);
        const auto* part =
            std::find_if(std::begin(Parts), std::end(Parts), [&](const auto& p) { return p.first == name; });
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
void ReadSetup(std::string_view text, EngineSetup& setup, const std::string& option, const tables::TableSet* tables) {
    std::string_view limit;  // the kind this side's list gave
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
            if (!limit.empty() && limit != key)
                throw std::invalid_argument(option + ": " + std::string(limit) + " and " + std::string(key) +
                                            ": give one limit a move (time, movetime, nodes or depth); a side's "
                                            "limit replaces the match's");
            limit = key;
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
            if (const std::optional<SearchKind> kind = SearchKindNamed(value))
                setup.Options.Kind = *kind;
            else
                throw std::invalid_argument(option + ": engine must be selective (or strong) or classic, got '" +
                                            std::string(value) + "'");
        } else if (key == "tables") {
            if (value != "on" && value != "off")
                throw std::invalid_argument(option + ": tables must be on or off, got '" + std::string(value) + "'");
            setup.Options.Tables = value == "on" ? tables : nullptr;
        } else if (key == "eval") {
            if (const std::optional<EvalKind> kind = EvalKindNamed(value))
                setup.Options.Eval = *kind;
            else
                throw std::invalid_argument(option + ": eval must be " + EvalKindNames + ", got '" +
                                            std::string(value) + "'");
        } else if (key == "without") {
            setup.Options.LeftOut = ReadLeftOut(value, option);
        } else if (key == "book") {
            auto book = std::make_shared<GrownBook>();
            if (const std::string problem = book->Read(std::string(value)); !problem.empty())
                throw std::invalid_argument(option + ": " + problem);
            setup.Book = std::move(book);
        } else if (key == "bookmargin") {
            setup.BookMargin = static_cast<std::int32_t>(ReadWhole(value, 0, 1000, where + "bookmargin"));
        } else {
            throw std::invalid_argument(option + ": unknown key '" + std::string(key) +
                                        "' (name, engine, eval, level, threads, time, movetime, nodes, depth, hash, "
                                        "tables, without, book, bookmargin)");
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

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether the movetext of a game's text ends with its result, as every game
// the match writes does: one cut off by a crash stops at a move, and a game
// added after it would read as more of its moves.
bool EndsWithResult(std::string_view game) {
    while (!game.empty() && IsBlank(game.back())) game.remove_suffix(1);
    std::size_t start = game.size();
    while (start > 0 && !IsBlank(game[start - 1])) --start;
    const std::string_view last = game.substr(start);
    return last == "*" || GameEndOfPdnResult(last) != GameEnd::None;
}

// The line that the text from at on begins on, past blank lines.
int FirstLineFrom(std::string_view text, std::size_t at, int line) {
    for (; at < text.size() && IsBlank(text[at]); ++at)
        if (text[at] == '\n') ++line;
    return line;
}

// The games a match cut short (a machine switched off, a session ended) left
// in its PDN file. Each must be a game of this schedule: its round a game
// number, its opening and its players' names and colours those of that
// number, so that a file of another match is refused rather than added to;
// and each must be whole. Adds their numbers to schedule.Played and returns
// the first side's tally.
MatchTally ReadPlayedGames(const std::string& path, std::string_view text, MatchSchedule& schedule) {
    MatchTally tally;
    std::size_t at = 0;
    int line = 1;
    for (int k = 1; at < text.size();) {
        const PdnPart part = ReadPdnPart(text, at, line, true);
        if (!part.Found || part.End <= at) break;
        const std::string_view gameText = text.substr(at, part.End - at);
        const int firstLine = FirstLineFrom(text, at, line);
        at = part.End;
        line = part.EndLine;
        if (part.Empty) continue;
        const std::string where = path + ": game " + std::to_string(k++) + " of the file";
        const GameFileRead& read = part.Read;
        if (!read.Ok)
            throw std::invalid_argument(where + " does not read (line " + std::to_string(read.Line) + ": " +
                                        read.Problem + "); mend or remove it to resume");
        const GameFile& game = read.Game;
        const PdnHeader header = PdnHeaderOf(game);
        if (!EndsWithResult(gameText))
            throw std::invalid_argument(
                where + (header.Round.empty() || header.Round == "?" ? "" : " (round " + header.Round + ")") +
                " stops without its result, as a match stopped while writing it leaves it; delete that game, from "
                "line " +
                std::to_string(firstLine) + " to the end of its moves, and resume: the match plays it again");
        const int number =
            static_cast<int>(ReadWhole(header.Round, 1, ScheduledGames(schedule), where + ": its round"));
        if (!schedule.Played.insert(number).second)
            throw std::invalid_argument(where + " is game " + header.Round + " again");
        const bool firstIsWhite = number % 2 == 1;
        const std::string& white = firstIsWhite ? schedule.First.Name : schedule.Second.Name;
        const std::string& black = firstIsWhite ? schedule.Second.Name : schedule.First.Name;
        const std::size_t opening = (number - 1) / 2 % schedule.Openings.size();
        if (header.White != white || header.Black != black || game.StartPosition != schedule.Openings[opening])
            throw std::invalid_argument(where + " (round " + header.Round +
                                        ") is not that game of this match: " + "it should be " + white + " - " + black +
                                        " from opening " + std::to_string(opening + 1));
        if (game.Result.End == GameEnd::None)
            throw std::invalid_argument(where + " (round " + header.Round + ") has no result");
        MatchGame played;
        played.Result = game.Result;
        played.FirstIsWhite = firstIsWhite;
        tally.Add(FirstSidePoints(played));
    }
    return tally;
}

// The line ends a game added to text needs to stand after a blank line, as
// the match writes its games: none when the text is blank.
std::string_view LineEndsBeforeAddedGame(std::string_view text) {
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    if (last == std::string_view::npos) return "";
    const auto ends = std::count(text.begin() + static_cast<std::ptrdiff_t>(last), text.end(), '\n');
    return ends >= 2 ? "" : ends == 1 ? "\r\n" : "\r\n\r\n";
}

// The match's file, taken for this run alone: a new one only under a free
// name, or the one a resumed match goes on with.
output::AppendedFile TakeMatchFile(const std::string& path, bool resume) {
    try {
        return resume ? output::AppendedFile::OpenExisting(path) : output::AppendedFile::CreateNew(path);
    } catch (const output::OutputError& error) {
        switch (error.fault()) {
            case output::OutputFault::NameTaken:
                throw std::invalid_argument(path + ": the file exists already; give a new name, or --resume");
            case output::OutputFault::Missing:
                throw std::invalid_argument(path +
                                            ": the file does not exist, so there is no match to resume; "
                                            "leave out --resume to start one");
            case output::OutputFault::InUse:
                throw std::invalid_argument(path +
                                            ": another match is writing its games to this file (it is "
                                            "locked); wait for it to end, or give another name");
            default: throw std::invalid_argument(error.what());
        }
    }
}

constexpr const char* Usage =
    "match [--games N] [--concurrency N] [--time MS | --movetime MS | --nodes N | --depth N]\n"
    "      [--first KEY=VALUE,...] [--second KEY=VALUE,...] [--book FILE | --from-start]\n"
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
    OpeningBook book;
    const BookReadResult read = ReadBook(path, book);
    if (!read.ok) throw std::invalid_argument(read.error);
    std::vector<std::string> openings;
    std::set<std::string> seen;
    Position board;
    const auto moves = std::make_unique<MoveStack>();
    for (const std::string& line : book) {
        if (line.empty()) continue;
        SetStartPosition(board);
        if (!PlayBookLine(board, *moves, line).ok) continue;
        const std::string position = PositionToString(board);
        if (position == InitialPosition || CountLegalMoves(board) == 0) continue;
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
    std::string_view sharedLimit;  // the option that gave the match's limit
    bool resume = false;
    bool fromStart = false;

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
            SetSharedLimit(shared, sharedLimit, arg, value());
        else if (arg == "--first")
            firstText = value();
        else if (arg == "--second")
            secondText = value();
        else if (arg == "--book")
            bookPath = value();
        else if (arg == "--from-start")
            fromStart = true;
        else if (arg == "--pdn")
            pdnPath = FileNameOf(value(), arg);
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
    if (fromStart && !bookPath.empty()) throw std::invalid_argument("give --book FILE or --from-start, not both");
    // From the initial position every game: what a book of the engine's own
    // varies, the sides' books alone.
    schedule.Openings = fromStart ? std::vector<std::string>{InitialPosition}
                                  : BookOpenings(bookPath.empty() ? FindBook(executable) : bookPath);

    // A match's games are kept as they finish, each on the disk before the
    // next; an existing file is never overwritten, so that a second run
    // cannot destroy the first one's, and is held by one run at a time, so
    // that two cannot both add the games it lacks. A resumed match adds to
    // its file.
    const int games = ScheduledGames(schedule);
    MatchTally before;
    std::optional<output::AppendedFile> pdn;
    std::string_view lineEnds;
    if (!pdnPath.empty()) {
        pdn.emplace(TakeMatchFile(pdnPath, resume));
        if (resume) {
            std::string text;
            try {
                text = pdn->ReadAll();
            } catch (const output::OutputError& error) {
                throw std::invalid_argument(error.what());
            }
            before = ReadPlayedGames(pdnPath, text, schedule);
            lineEnds = LineEndsBeforeAddedGame(text);
        }
    }
    int kept = before.Games();

    std::printf("%s vs %s: %d games from %zu openings, %d at once\n", schedule.First.Name.c_str(),
                schedule.Second.Name.c_str(), games, schedule.Openings.size(), schedule.Concurrency);
    if (before.Games() > 0)
        std::printf("resumed from %s: %d games played, %s\n", pdnPath.c_str(), before.Games(),
                    DescribeTally(before).c_str());
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    // The file's games and those played now: the whole match's tally.
    MatchTally running = before;
    try {
        RunMatch(schedule, [&](const MatchGame& game) {
            const std::string& white = game.FirstIsWhite ? schedule.First.Name : schedule.Second.Name;
            const std::string& black = game.FirstIsWhite ? schedule.Second.Name : schedule.First.Name;
            if (pdn) {
                GameFile file;
                file.StartPosition = game.Start;
                file.Moves = game.Moves;
                file.Result = game.Result;
                PdnHeader header;
                header.Event = "Korvel match";
                header.Round = std::to_string(game.Number);
                header.White = white;
                header.Black = black;
                pdn->Append(std::string(lineEnds) + PdnText(file, header) + "\r\n");
                lineEnds = "";
                ++kept;
            }
            running.Add(FirstSidePoints(game));
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("game %d/%d  %s - %s  %s  %s, %zu plies  |  %d/%d  %s  (%.0f s)\n", game.Number, games,
                        white.c_str(), black.c_str(), ResultText(game).c_str(), ReasonText(game), game.Moves.size(),
                        running.Games(), games, DescribeTally(running).c_str(), seconds);
            std::fflush(stdout);
        });
    } catch (const output::OutputError& error) {
        // Played on, the match would lose every game after this one too.
        std::fprintf(stderr,
                     "korvel-engine: %s: a game could not be written, and the match stops; the file holds the %d "
                     "whole game%s before it, and --resume plays the rest\n",
                     error.what(), kept, kept == 1 ? "" : "s");
        return 1;
    }
    std::printf("%s vs %s: %s\n", schedule.First.Name.c_str(), schedule.Second.Name.c_str(),
                DescribeTally(running).c_str());
    return 0;
}

}  // namespace korvel::match

// korvel-engine: the engine on the command line, for testing and measuring.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "analyse_command.h"
#include "book_command.h"
#include "convert_command.h"
#include "engine/eval.h"
#include "engine/eval_features.h"
#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/network.h"
#include "engine/position.h"
#include "files/gamefile.h"
#include "files/grown_book.h"
#include "game/draws.h"
#include "hub/hubcommand.h"
#include "match/matchcommand.h"
#include "notation/io.h"
#include "notation/openings.h"
#include "notation/pdn.h"
#include "notation/report.h"
#include "position_argument.h"
#include "probe_command.h"
#include "puzzles/puzzles_command.h"
#include "search/hash.h"
#include "search/levels.h"
#include "search/think.h"
#include "tables/folders.h"
#include "tables/probe.h"
#include "threads/pool.h"

#ifndef KORVEL_VERSION
#error "KORVEL_VERSION must give the project's version"
#endif

using namespace korvel;

namespace {

constexpr int ExitUsage = 2;

constexpr const char* HelpText =
    "korvel-engine: the Korvel draughts engine on the command line.\n"
    "\n"
    "Usage:\n"
    "  korvel-engine perft DEPTH [POSITION]  count the leaves of the legal-move tree\n"
    "                                        to DEPTH (0..20); one line per root move\n"
    "  korvel-engine eval [--eval V] [POSITION]\n"
    "                                        static score for the side to move by\n"
    "                                        evaluation V (classic unless told)\n"
    "  korvel-engine moves [POSITION]        legal moves in generation order\n"
    "  korvel-engine go [--depth N | --time MS | --movetime MS] [--analysis]\n"
    "                   [--lines N]\n"
    "                   [--threads N] [--engine E] [--level L [--seed S]]\n"
    "                   [--tables DIR | --no-tables] [--eval V] [--book FILE]\n"
    "                   [POSITION]\n"
    "                                        search the position: --depth N (1..99,\n"
    "                                        default 8), --time MS on the clock of\n"
    "                                        the side to move (a share of it for\n"
    "                                        this move) or --movetime MS for this\n"
    "                                        move (all used, unless the search ends\n"
    "                                        sooner), on --threads N threads\n"
    "                                        (default: the machine's cores); prints\n"
    "                                        every new best line of the main thread\n"
    "                                        (depth, seconds, positions, speed,\n"
    "                                        score, line; tab-separated), then\n"
    "                                        bestmove MOVE, or bestmove none;\n"
    "                                        --level 1..10 plays at that level (one\n"
    "                                        thread, its node budget within the\n"
    "                                        limit), full or 0 at full strength;\n"
    "                                        --seed S (default 0) its luck;\n"
    "                                        --lines N (1..5) shows the best N lines\n"
    "                                        of each depth, each row after its rank\n"
    "                                        (1 the best; full strength only);\n"
    "                                        --book FILE (a grown book): where the\n"
    "                                        book has moves, prints each sound one\n"
    "                                        (book MOVE VALUE) and plays the best,\n"
    "                                        one of equals drawn by --seed, without\n"
    "                                        a search\n"
    "  korvel-engine bench [--engine E] [--eval V] [DEPTH | --movetime MS] [--threads N]\n"
    "                      [--hash MB]\n"
    "                                        search a fixed set of positions to DEPTH\n"
    "                                        (1..30, default 11, strong 15), or MS\n"
    "                                        milliseconds each, on N threads\n"
    "                                        (default 1), with tables of MB (default\n"
    "                                        16); at one thread to a depth with the\n"
    "                                        default tables the node total is a\n"
    "                                        signature of that search; bench runs\n"
    "                                        the classic search unless told\n"
    "  korvel-engine check FILE              read a .kvg or .pdn game as the program\n"
    "                                        does and print: plies N, position P (after\n"
    "                                        the last ply), result R (1-0, 0-1, 1-1 and the\n"
    "                                        draw rule, or * when\n"
    "                                        the side to move still has a move), then\n"
    "                                        opening NAME when the game reaches a\n"
    "                                        named opening (its Russian name)\n";
// convert's lines come between (convert_command.h).
constexpr const char* HelpTail =
    "  korvel-engine match [OPTIONS]         two engine configurations play each\n"
    "                                        other from the book's openings, each\n"
    "                                        with both colours; prints every game\n"
    "                                        and the first's score and Elo with\n"
    "                                        its 95 % interval. --games N (100),\n"
    "                                        --concurrency N (1), --time MS (100,\n"
    "                                        left early as from a clock) |\n"
    "                                        --movetime MS (all used) | --nodes N |\n"
    "                                        --depth N a move (one of them; a side's\n"
    "                                        own replaces it), --first/--second\n"
    "                                        KEY=VALUE,... (name, engine, eval,\n"
    "                                        level, threads, time, movetime, nodes,\n"
    "                                        depth, hash, tables=off, without=PART+...\n"
    "                                        to leave parts of the selective search\n"
    "                                        out: aspiration, reductions, probcut,\n"
    "                                        extensions, ageing, ordering,\n"
    "                                        matebounds, drawrules, singular),\n"
    "                                        book=FILE (a grown book: the side\n"
    "                                        plays its best move while in it),\n"
    "                                        bookmargin=N (moves up to N worse\n"
    "                                        than the best drawn at random; 0),\n"
    "                                        --book FILE (the openings;\n"
    "                                        fly.dat unless told) | --from-start\n"
    "                                        (every game from the initial\n"
    "                                        position), --pdn FILE (a new file,\n"
    "                                        locked for the run, each game written\n"
    "                                        as it ends; a game that cannot be\n"
    "                                        written stops the match, exit status 1),\n"
    "                                        --resume (go on with the match in --pdn\n"
    "                                        FILE, playing the games it lacks),\n"
    "                                        --max-plies N (400), --no-draw-rules,\n"
    "                                        --tables DIR | --no-tables\n"
    "  korvel-engine probe [--tables DIR] POSITION\n"
    "                                        the endgame tables' verdict: result\n"
    "                                        win|draw|loss for the side to move, then\n"
    "                                        plies N to the end (0 for a draw)\n"
    "  korvel-engine hub [--tables DIR | --no-tables]\n"
    "                                        speak the Hub protocol (version 2) on\n"
    "                                        standard input and output, squares\n"
    "                                        numbered 1..32 from b8 to g1\n"
    "  korvel-engine --help                  this text\n"
    "  korvel-engine --version               the version: korvel-engine X.Y.Z\n"
    "\n"
    "E is selective (the selective search, go's default; strong is its older\n"
    "name) or classic. V is the selective search's evaluation: network (a small\n"
    "neural network trained on the search's scores, the default), trained (fitted\n"
    "to game results; a level always plays with it, or with classic) or classic;\n"
    "the classic search always uses the classic one. bench prints the built-in\n"
    "network's hash.\n"
    "\n"
    "go, match and hub: the selective search probes the endgame tables of\n"
    "--tables DIR (may be given again), by default those found in the usual\n"
    "folders (installed, beside the executable, the user's data folder);\n"
    "--no-tables searches without them. bench never uses them.\n"
    "\n"
    "POSITION is a 33-character position string: 32 cells from b8 to g1 in rows\n"
    "(. empty, w/b man, W/B king; at most 12 pieces a side, no man on its own\n"
    "last row), then w or b for the side to move. Or a FEN: the side to move,\n"
    "then White's and Black's squares, by name or numbered 1..32 from b8, K\n"
    "before a king (W:Wc3,e3,Kh6:Bd6 or B:W21-32:B1-12). Without it, the\n"
    "initial position bbbbbbbbbbbb........wwwwwwwwwwwww is used.\n"
    "\n"
    "Errors go to standard error as one line, with exit status 2.\n";

struct UsageError {
    std::string message;
};

int ParseWhole(std::string_view text, int low, int high, const char* what) {
    if (text.empty() || text.size() > 9)
        throw UsageError{std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high)};
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            throw UsageError{std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                             std::to_string(high) + ", got '" + std::string(text) + "'"};
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high)
        throw UsageError{std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", got " + std::string(text)};
    return value;
}

// --engine NAME: which search runs.
SearchKind ParseEngine(const std::vector<std::string_view>& args, std::size_t& i) {
    if (i + 1 >= args.size()) throw UsageError{"--engine needs a value (selective, strong or classic)"};
    const std::string_view name = args[++i];
    if (const std::optional<SearchKind> kind = SearchKindNamed(name)) return *kind;
    throw UsageError{"--engine must be selective (or strong) or classic, got '" + std::string(name) + "'"};
}

// The endgame tables a search command probes: --tables DIR (again for more
// folders) or --no-tables, taken out of args; by default the usual folders.
// nullptr when there are none to probe. Damaged files are named on standard
// error and left out, those found damaged by a search too, once each.
std::unique_ptr<tables::TableSet> TakeTablesOption(std::vector<std::string_view>& args) {
    std::vector<std::filesystem::path> folders;
    bool none = false;
    std::vector<std::string_view> kept;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--tables") {
            if (i + 1 >= args.size()) throw UsageError{"--tables needs a folder"};
            folders.emplace_back(std::string(args[++i]));
            if (!std::filesystem::is_directory(folders.back()))
                throw UsageError{"--tables " + folders.back().string() + ": no such folder"};
        } else if (args[i] == "--no-tables") {
            none = true;
        } else {
            kept.push_back(args[i]);
        }
    }
    args = kept;
    if (none && !folders.empty()) throw UsageError{"give --tables or --no-tables, not both"};
    if (none) return nullptr;
    if (folders.empty()) folders = tables::TableFolders(tables::ExecutableFolder());
    auto set = std::make_unique<tables::TableSet>(folders);
    for (const std::string& problem : set->Problems()) std::fprintf(stderr, "korvel-engine: %s\n", problem.c_str());
    set->SetDamageListener([](const std::string& report) {
        std::fprintf(stderr, "korvel-engine: %s; the search goes on without this table\n", report.c_str());
    });
    if (set->Pieces() == 0) return nullptr;
    return set;
}

// --eval NAME: the selective search's evaluation.
EvalKind ParseEval(const std::vector<std::string_view>& args, std::size_t& i) {
    if (i + 1 >= args.size()) throw UsageError{std::string("--eval needs a value (") + EvalKindNames + ")"};
    const std::string_view name = args[++i];
    if (const std::optional<EvalKind> kind = EvalKindNamed(name)) return *kind;
    throw UsageError{std::string("--eval must be ") + EvalKindNames + ", got '" + std::string(name) + "'"};
}

Position SetUpPosition(const std::vector<std::string_view>& args, std::size_t index) {
    if (args.size() > index + 1) throw UsageError{"too many arguments"};
    std::string problem;
    const std::string text = PositionOfArgument(args.size() > index ? args[index] : InitialPosition, problem);
    if (!problem.empty()) throw UsageError{problem};
    Position position;
    SetPosition(position, text);
    return position;
}

int RunPerft(const std::vector<std::string_view>& args) {
    if (args.size() < 2) throw UsageError{"perft needs a DEPTH"};
    const int depth = ParseWhole(args[1], 0, 20, "DEPTH");
    Position position = SetUpPosition(args, 2);
    const auto stack = std::make_unique<MoveStack>();
    MoveStack& moves = *stack;

    const auto start = std::chrono::steady_clock::now();
    std::uint64_t total = 0;
    if (depth == 0) {
        total = 1;
    } else {
        GenerateLegal(position, moves, 0);
        for (int i = 1; i <= moves.MoveListEnd[0]; ++i) {
            MakeMove(position, moves.MoveList[i]);
            const std::uint64_t leaves = Perft(position, moves, depth - 1, 1);
            UnmakeMove(position, moves.MoveList[i]);
            total += leaves;
            std::printf("%s: %llu\n", MoveToLongText(moves.MoveList[i]).c_str(),
                        static_cast<unsigned long long>(leaves));
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double speed = seconds > 0 ? static_cast<double>(total) / seconds : 0.0;
    std::printf("Time: %.3f s, speed: %.0f leaves/s\n", seconds, speed);
    std::printf("Nodes searched: %llu\n", static_cast<unsigned long long>(total));
    return 0;
}

int RunEval(const std::vector<std::string_view>& args) {
    EvalKind eval = EvalKind::Classic;
    std::vector<std::string_view> rest{args[0]};
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--eval")
            eval = ParseEval(args, i);
        else
            rest.push_back(args[i]);
    }
    const Position position = SetUpPosition(rest, 1);
    std::printf("%d\n", eval == EvalKind::Trained   ? EvaluateTrained(position)
                        : eval == EvalKind::Network ? EvaluateNetwork(position)
                                                    : Evaluate(position));
    return 0;
}

int RunMoves(const std::vector<std::string_view>& args) {
    Position position = SetUpPosition(args, 1);
    const auto moves = std::make_unique<MoveStack>();
    GenerateLegal(position, *moves, 0);
    for (int i = 1; i <= moves->MoveListEnd[0]; ++i) std::printf("%s\n", MoveToLongText(moves->MoveList[i]).c_str());
    return 0;
}

// Prints each report row as it is made, tab-separated; with several lines
// each row begins with its line's rank (1 for the best).
class PrintingHost : public EngineHost {
public:
    explicit PrintingHost(bool ranked) : ranked_(ranked) {}

    void BestLineFound(const SearchReport& report) override {
        const ReportRow row = MakeReportRow(report);
        if (ranked_) std::printf("%d\t", report.LineIndex + 1);
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\n", row[0].c_str(), row[1].c_str(), row[2].c_str(), row[3].c_str(),
                    row[4].c_str(), row[5].c_str());
        std::fflush(stdout);
    }

private:
    bool ranked_;
};

int RunGo(std::vector<std::string_view> args) {
    const std::unique_ptr<tables::TableSet> tableSet = TakeTablesOption(args);
    SearchOptions options;
    options.Tables = tableSet.get();
    options.MaxDepth = 8;
    options.Threads = DefaultThreads();
    bool limitGiven = false;
    std::optional<int> clock;
    std::string bookPath;
    std::vector<std::string_view> rest{args[0]};
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--depth" || arg == "--time" || arg == "--movetime") {
            if (limitGiven) throw UsageError{"give one of --depth, --time and --movetime, once"};
            if (i + 1 >= args.size()) throw UsageError{std::string(arg) + " needs a value"};
            limitGiven = true;
            if (arg == "--depth") {
                options.MaxDepth = ParseWhole(args[++i], 1, 99, "--depth");
            } else if (arg == "--time") {
                // The clock of the side to move under time control; its
                // budget by the search's own rule, once the search is known.
                options.MaxDepth = 99;
                clock = ParseWhole(args[++i], 0, 100'000'000, "--time");
            } else {
                // A time for this move alone, as a match or a protocol gives
                // one: all of it is used, unless the search ends sooner.
                options.MaxDepth = 99;
                options.TimeBudgetMs = ParseWhole(args[++i], 1, 3'600'000, "--movetime");
                options.WholeBudget = true;
            }
        } else if (arg == "--analysis") {
            options.Analysis = true;
        } else if (arg == "--lines") {
            if (i + 1 >= args.size()) throw UsageError{"--lines needs a value"};
            options.Lines = ParseWhole(args[++i], 1, MaxLines, "--lines");
        } else if (arg == "--threads") {
            if (i + 1 >= args.size()) throw UsageError{"--threads needs a value"};
            options.Threads = ParseWhole(args[++i], 1, MaxThreads, "--threads");
        } else if (arg == "--engine") {
            options.Kind = ParseEngine(args, i);
        } else if (arg == "--level") {
            if (i + 1 >= args.size()) throw UsageError{"--level needs a value (full or 0 to 10)"};
            options.Level = ReadLevel(args[++i]);
            if (options.Level < 0)
                throw UsageError{"--level must be full, 0 or a whole number from 1 to 10, got '" +
                                 std::string(args[i]) + "'"};
        } else if (arg == "--seed") {
            if (i + 1 >= args.size()) throw UsageError{"--seed needs a value"};
            options.LevelSeed = static_cast<std::uint64_t>(ParseWhole(args[++i], 0, 999'999'999, "--seed"));
        } else if (arg == "--eval") {
            options.Eval = ParseEval(args, i);
        } else if (arg == "--book") {
            if (i + 1 >= args.size()) throw UsageError{"--book needs a FILE (a grown book)"};
            bookPath = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError{"unknown option '" + std::string(arg) + "'"};
        } else {
            rest.push_back(arg);
        }
    }
    if (clock) options.TimeBudgetMs = ComputeTimeBudget(options.Kind, 1, *clock);
    // Several lines are the selective search's at full strength.
    if (options.Lines > 1) {
        if (options.Kind != SearchKind::Selective) throw UsageError{"--lines needs the selective (strong) search"};
        if (options.Level != 0) throw UsageError{"--lines shows the lines at full strength, not at a --level"};
    }
    const Position position = SetUpPosition(rest, 1);
    // In the book the book moves: one of its sound moves, drawn by --seed.
    if (!bookPath.empty()) {
        GrownBook book;
        if (const std::string problem = book.Read(bookPath); !problem.empty()) throw UsageError{problem};
        RandomSource random(options.LevelSeed);
        if (const std::optional<Move> booked = ChooseBookMove(book, position, random, EngineBookMargin)) {
            for (const BookMove& m : book.SoundMoves(position))
                std::printf("book\t%s\t%d\n", MoveToLongText(m.Played).c_str(), m.Value);
            std::printf("bestmove %s\n", MoveToLongText(*booked).c_str());
            return 0;
        }
    }
    SharedHashTable().Init(DefaultHashMB);
    PrintingHost host(options.Lines > 1);
    ThreadPool pool;
    pool.Main().Pos = position;
    pool.Main().SetHost(&host);
    Move best;
    const bool found = pool.Think(best, options);
    std::printf("bestmove %s\n", found ? MoveToLongText(best).c_str() : "none");
    return 0;
}

// A fixed set of positions from every stage of the game: openings, middle
// games, endings with kings and positions full of captures.
constexpr const char* BenchPositions[] = {
    InitialPosition,
    "bbbbbbbb...bb.w.....w...wwwwwwwwb",
    "bbb.b...bbbbb.......ww.ww.w.wwwww",
    "bbb.....bb.bbb.b..w.wwwww...w.wwb",
    ".b..b.b.bb.bb...bwwbw.wwwww.w...w",
    ".b..b...b.bbb....wwb...wwww.w...b",
    ".b.........b.b.bb.wb.www..w.w...w",
    ".b..w......b.w............b.w..Bb",
    "bbbbbbbbbb....ww....w...wwwwwwwwb",
    "bbbbbb.bbb......w..b..www.w.wwwww",
    "bbb.bb.b.bb.b...ww.bww.w..w.w.wwb",
    "b.b.b.b.bb.bb..bww.bwwwww.w....ww",
    "b.b...b..b.bb..bw..bww..www....wb",
    "..b.b.....bbbwb.w.bbww..ww.....ww",
    "..b.bb....bbw.b....bwww.w.....B.b",
    "..b.bb....b..w.b..b.w.wbw.......w",
    "bbbbb.bb.b.bb..b..w.www..wwwwwwwb",
    "b.b..bbbbbbbb..b..wwwww.www.w.www",
    "..bWb.b.b..bb.......w...wwbb..www",
    "..b.b.b...W.bb.b..b.ww...w.w....b",
    "...W....b...w.......w..B........w",
    "bbbbbbbb.wbb......w.w.w.w.wwwwwwb",
    ".bb.bb.b.bbbwb..w.wbw.ww..w..wwwb",
    ".b...bbbbb.bwbw.w.wbw.ww..w...www",
    ".....bbwb.b.wbb..w.ww.w...w.....b",
    "....W....b..w.......w..........Bw",
    "W...w.....B................W....b",
    ".bbb..bbb.ww....w....w.ww..ww.wwb",
    "..b..b...b..bwb.w.w.ww.w..www...b",
    "b....b.bbb.bw.....w.w...w....ww.w",
};

// The selective search reaches deeper in the same time.
constexpr int StrongBenchDepth = 15;

int RunBench(const std::vector<std::string_view>& args) {
    SearchOptions options;
    // The classic search unless asked: its node total is the long-standing
    // signature.
    options.Kind = SearchKind::Classic;
    std::vector<std::string_view> rest;
    int moveTime = 0;
    // The signatures are of this size; more threads fill a table faster.
    int hashMB = DefaultHashMB;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--engine") {
            options.Kind = ParseEngine(args, i);
        } else if (args[i] == "--eval") {
            options.Eval = ParseEval(args, i);
        } else if (args[i] == "--threads") {
            if (i + 1 >= args.size()) throw UsageError{"--threads needs a value"};
            options.Threads = ParseWhole(args[++i], 1, MaxThreads, "--threads");
        } else if (args[i] == "--movetime") {
            if (i + 1 >= args.size()) throw UsageError{"--movetime needs a value"};
            moveTime = ParseWhole(args[++i], 1, 600000, "--movetime");
        } else if (args[i] == "--hash") {
            if (i + 1 >= args.size()) throw UsageError{"--hash needs a value"};
            hashMB = ParseWhole(args[++i], 1, 4096, "--hash");
        } else {
            rest.push_back(args[i]);
        }
    }
    if (rest.size() > 1) throw UsageError{"too many arguments"};
    if (moveTime > 0 && !rest.empty()) throw UsageError{"give DEPTH or --movetime, not both"};
    options.MaxDepth = rest.size() == 1                        ? ParseWhole(rest[0], 1, 30, "DEPTH")
                       : moveTime > 0                          ? 99
                       : options.Kind == SearchKind::Selective ? StrongBenchDepth
                                                               : 11;
    // Equal time for every search: their speeds compared on the same
    // positions for as long as a game gives them, not to depths that differ.
    if (moveTime > 0) {
        options.TimeBudgetMs = moveTime;
        options.WholeBudget = true;
    }
    // Fixed keys and empty tables of a fixed size (the selective search's
    // too, whatever its default): the same searches every run.
    DrawPieceKeys(20261215);
    HashTable& table = SharedHashTable();
    table.Init(hashMB);
    BucketTable& strongTable = SharedBucketTable();
    strongTable.Init(hashMB);
    ThreadPool pool(table);
    Worker* const worker = &pool.Main();

    std::int64_t totalNodes = 0;
    double seconds = 0;
    int index = 0;
    for (const char* position : BenchPositions) {
        SetPosition(worker->Pos, position);
        table.Clear();
        strongTable.Clear();
        worker->ForgetTableMove();
        Move best;
        const auto start = std::chrono::steady_clock::now();
        const bool found = pool.Think(best, options);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::int64_t NodeCount = pool.Nodes();
        totalNodes += NodeCount;
        std::printf("Position %2d: %s  bestmove %-12s nodes %lld\n", ++index, position,
                    found ? MoveToLongText(best).c_str() : "none", static_cast<long long>(NodeCount));
    }
    std::printf("Time: %.3f s\n", seconds);
    if (options.Kind == SearchKind::Selective && options.Eval == EvalKind::Network)
        std::printf("Network: %016llx (%s), layers in %s\n", static_cast<unsigned long long>(BuiltInNetworkHash()),
                    BuiltInNetworkSource().c_str(), NetworkLayersName());
    std::printf("Nodes searched: %lld\n", static_cast<long long>(totalNodes));
    std::printf("Nodes/second: %.0f\n", seconds > 0 ? static_cast<double>(totalNodes) / seconds : 0.0);
    return 0;
}

// A game file, read and checked as the program opens one; an unreadable
// file or one that is no valid game is a usage error naming file and line.
GameFile ReadGameOrFail(const std::string& path) {
    if (path.empty()) throw UsageError{"FILE is empty: no file name given"};
    GameFileRead read;
    try {
        read = ReadGameFile(path);
    } catch (const IoError& error) {
        throw UsageError{path + ": " + error.what()};
    }
    if (!read.Ok)
        throw UsageError{path + ": " + (read.Line > 0 ? "line " + std::to_string(read.Line) + ": " : "") +
                         read.Problem};
    // Read all the same, but the names may not be what the file meant.
    if (!read.Warning.empty()) std::fprintf(stderr, "korvel-engine: %s: %s\n", path.c_str(), read.Warning.c_str());
    return read.Game;
}

int RunCheck(const std::vector<std::string_view>& args) {
    if (args.size() != 2) throw UsageError{"check needs one FILE"};
    const GameFile game = ReadGameOrFail(std::string(args[1]));
    // A draw by the rules says which rule, after a tab.
    const GameOutcome result = FinalResult(game);
    std::string shown = result.End == GameEnd::Draw ? "1-1" : PdnResult(game);
    if (result.End == GameEnd::Draw && result.Reason != EndReason::None)
        shown += std::string("\t") + EndReasonName(result.Reason);
    std::printf("plies %zu\nposition %s\nresult %s\n", game.Moves.size(), FinalPosition(game).c_str(), shown.c_str());
    // The name as PDN writes it; none for a game that reaches no named line.
    if (const std::optional<OpeningName> opening = GameOpening(game))
        std::printf("opening %s\n", opening->Russian.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    InitPieceKeys();
    try {
        if (args.empty()) throw UsageError{"no command given (try --help)"};
        const std::string_view command = args[0];
        if (command == "--version" || command == "version") {
            if (args.size() != 1) throw UsageError{std::string(command) + " takes no arguments"};
            std::printf("korvel-engine %s\n", KORVEL_VERSION);
            return 0;
        }
        if (command == "--help" || command == "-h" || command == "help") {
            std::fputs(HelpText, stdout);
            std::fputs(ConvertHelp, stdout);
            std::fputs(AnalyseHelp, stdout);
            std::fputs(BookHelp, stdout);
            std::fputs(puzzles::PuzzlesHelp, stdout);
            std::fputs(HelpTail, stdout);
            return 0;
        }
        if (command == "perft") return RunPerft(args);
        if (command == "eval") return RunEval(args);
        if (command == "moves") return RunMoves(args);
        if (command == "go") return RunGo(args);
        if (command == "bench") return RunBench(args);
        if (command == "check") return RunCheck(args);
        if (command == "convert") return RunConvertCommand(args);
        if (command == "analyse") {
            const std::unique_ptr<tables::TableSet> tableSet = TakeTablesOption(args);
            SharedHashTable().Init(DefaultHashMB);
            return RunAnalyseCommand(args, tableSet.get());
        }
        if (command == "match") {
            const std::unique_ptr<tables::TableSet> tableSet = TakeTablesOption(args);
            try {
                return match::RunMatchCommand(args, argv[0], tableSet.get());
            } catch (const std::invalid_argument& error) {
                throw UsageError{error.what()};
            }
        }
        if (command == "hub") {
            const std::unique_ptr<tables::TableSet> tableSet = TakeTablesOption(args);
            if (args.size() != 1) throw UsageError{"hub takes no arguments but --tables DIR or --no-tables"};
            return hub::RunHubCommand(tableSet.get());
        }
        if (command == "puzzles") {
            const std::unique_ptr<tables::TableSet> tableSet = TakeTablesOption(args);
            return puzzles::RunPuzzlesCommand(args, tableSet.get());
        }
        if (command == "probe") return RunProbe(args);
        if (command == "book") return RunBookCommand(args);
        throw UsageError{"unknown command '" + std::string(command) + "' (try --help)"};
    } catch (const UsageError& error) {
        std::fprintf(stderr, "korvel-engine: %s\n", error.message.c_str());
        return ExitUsage;
    }
}

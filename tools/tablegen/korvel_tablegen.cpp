// korvel-tablegen: solves every position of up to N pieces by retrograde
// analysis and writes the endgame tables, one file per material.
//
// Materials are solved smallest first, a material together with its twin
// with the other side to move. Each finished material is written at once
// (atomically), so a stopped run resumes where it stopped: the tables already
// on disk are read back, checked, and not made again.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "output/filelock.h"
#include "output/outputerror.h"
#include "tables/folders.h"
#include "tables/material.h"
#include "tables/solver.h"
#include "tables/tablefile.h"

using namespace korvel::tables;

namespace {

constexpr int ExitUsage = 2;
constexpr int ExitFailed = 1;
// Seven pieces would need tens of gigabytes of memory for the largest materials.
constexpr int MaxPieces = 6;

constexpr const char* HelpText =
    "korvel-tablegen: makes the endgame tables of Russian draughts.\n"
    "\n"
    "Usage: korvel-tablegen [--pieces N] [--out DIR] [--threads N] [--quiet]\n"
    "  --pieces N   every position of up to N pieces (2..6, default 5)\n"
    "  --out DIR    where the tables go (default: the user's data folder,\n"
    "               ~/.local/share/korvel/korvel/tables)\n"
    "  --threads N  threads to use (default: every core)\n"
    "  --quiet      no progress lines\n"
    "\n"
    "Tables already in DIR are checked and kept, so a stopped run goes on where\n"
    "it stopped when started again. Every table made is checked against the\n"
    "moves of every position before it is written. DIR is locked while a run\n"
    "makes tables in it: a second run on it stops at once (exit status 1).\n";

struct Options {
    int pieces = 5;
    std::filesystem::path out;
    int threads = 0;
    bool quiet = false;
};

struct UsageError {
    std::string message;
};

int ParseNumber(std::string_view text, int low, int high, const char* what) {
    int value = 0;
    if (text.empty() || text.size() > 4) throw UsageError{std::string(what) + " needs a number"};
    for (char c : text) {
        if (c < '0' || c > '9')
            throw UsageError{std::string(what) + " needs a number, got '" + std::string(text) + "'"};
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high)
        throw UsageError{std::string(what) + " must be from " + std::to_string(low) + " to " + std::to_string(high)};
    return value;
}

Options ParseOptions(const std::vector<std::string_view>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        auto value = [&]() -> std::string_view {
            if (i + 1 >= args.size()) throw UsageError{std::string(arg) + " needs a value"};
            return args[++i];
        };
        if (arg == "--pieces")
            options.pieces = ParseNumber(value(), 2, MaxPieces, "--pieces");
        else if (arg == "--out")
            options.out = std::string(value());
        else if (arg == "--threads")
            options.threads = ParseNumber(value(), 1, 1024, "--threads");
        else if (arg == "--quiet")
            options.quiet = true;
        else
            throw UsageError{"unknown option '" + std::string(arg) + "' (try --help)"};
    }
    if (options.out.empty()) options.out = UserTablesFolder();
    if (options.threads == 0) options.threads = std::max(1u, std::thread::hardware_concurrency());
    return options;
}

std::string Duration(double seconds) {
    char text[32];
    const long s = static_cast<long>(seconds + 0.5);
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%ldh%02ldm", s / 3600, s / 60 % 60);
    else
        std::snprintf(text, sizeof text, "%ldm%02lds", s / 60, s % 60);
    return text;
}

// The progress line, every few seconds while a material is solved.
class ProgressReporter {
public:
    ProgressReporter(bool quiet, std::uint64_t totalEntries) : quiet_(quiet), total_(totalEntries) {}

    void Begin(const std::string& name, std::uint64_t entries) {
        if (quiet_) return;
        stopping_ = false;
        name_ = name;
        entries_ = entries;
        started_ = std::chrono::steady_clock::now();
        thread_ = std::thread([this] { Run(); });
    }

    void End(std::uint64_t entries, double seconds) {
        doneEntries_ += entries;
        doneSeconds_ += seconds;
        if (quiet_) return;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void Skip(std::uint64_t entries) { total_ -= std::min(total_, entries); }

    SolveProgress counters;

private:
    void Run() {
        std::unique_lock<std::mutex> guard(mutex_);
        std::uint64_t lastLooked = 0;
        auto last = std::chrono::steady_clock::now();
        while (!wake_.wait_for(guard, std::chrono::seconds(5), [this] { return stopping_; })) {
            const auto now = std::chrono::steady_clock::now();
            const std::uint64_t looked = counters.looked;
            const double rate = (looked - lastLooked) / std::chrono::duration<double>(now - last).count();
            lastLooked = looked;
            last = now;
            std::string left = "estimating";
            if (doneEntries_ > 0 && doneSeconds_ > 0) {
                const double perEntry = doneSeconds_ / double(doneEntries_);
                const double elapsed = std::chrono::duration<double>(now - started_).count();
                const double remaining = double(total_ - std::min(total_, doneEntries_)) * perEntry - elapsed;
                left = Duration(std::max(0.0, remaining));
            }
            std::fprintf(stderr, "  %s: pass %d, %.2fM positions/s, %s left in all\n", name_.c_str(),
                         counters.pass.load(), rate / 1e6, left.c_str());
        }
    }

    bool quiet_;
    std::uint64_t total_;
    std::uint64_t doneEntries_ = 0;
    double doneSeconds_ = 0;
    std::string name_;
    std::uint64_t entries_ = 0;
    std::chrono::steady_clock::time_point started_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

// The table of material on disk, read back whole and checked, into solved.
bool LoadFinished(const std::filesystem::path& folder, const Material& m, SolvedTables& solved) {
    const std::filesystem::path path = folder / TableFileName(m);
    if (!std::filesystem::exists(path)) return false;
    try {
        const TableFile file(path);
        if (!(file.material() == m)) throw TableFileError(path.string() + ": holds another material");
        solved.Add(m, file.ReadAll());
        return true;
    } catch (const TableFileError& fault) {
        std::fprintf(stderr, "korvel-tablegen: %s; making it again\n", fault.what());
        return false;
    }
}

// Drops the tables of the largest piece count that no material still to be
// solved can reach: only a promotion leads from one material of that count to
// another, so each is needed until the material promoting into it is solved.
// Six pieces would otherwise keep gigabytes in memory.
void ReleaseUnneeded(const std::vector<Material>& materials, int pieces, const std::vector<bool>& done,
                     SolvedTables& solved) {
    for (std::size_t i = 0; i < materials.size(); ++i) {
        const Material& m = materials[i];
        if (m.Pieces() != pieces || !done[i] || !solved.Has(m)) continue;
        bool needed = false;
        for (std::size_t j = 0; j < materials.size(); ++j) {
            const Material& p = materials[j];
            const bool promotesInto = p.ownMen > 0 && m == Material{p.oppMen, p.oppKings, std::uint8_t(p.ownMen - 1),
                                                                    std::uint8_t(p.ownKings + 1)};
            if (promotesInto && !done[j]) needed = true;
        }
        if (!needed) solved.Remove(m);
    }
}

int Generate(const Options& options) {
    const std::vector<Material> materials = MaterialsUpTo(options.pieces);
    std::uint64_t totalEntries = 0;
    for (const Material& m : materials) totalEntries += TableSize(m);
    if (!options.quiet)
        std::fprintf(
            stderr, "korvel-tablegen: %zu materials of up to %d pieces, %.1fM positions, %d threads, into %s\n",
            materials.size(), options.pieces, totalEntries / 1e6, options.threads, options.out.string().c_str());
    std::filesystem::create_directories(options.out);
    // Two runs in one folder would write the same tables at once, each
    // renaming the other's files from under it.
    std::optional<korvel::output::FolderLock> lock;
    try {
        lock.emplace(options.out.string());
    } catch (const korvel::output::OutputError& error) {
        if (error.fault() != korvel::output::OutputFault::InUse) throw;
        std::fprintf(stderr,
                     "korvel-tablegen: %s: another korvel-tablegen is making tables in this folder; wait for it to "
                     "end, or give another --out\n",
                     options.out.string().c_str());
        return ExitFailed;
    }

    SolvedTables solved;
    ProgressReporter reporter(options.quiet, totalEntries);
    const auto start = std::chrono::steady_clock::now();
    int currentPieces = 0;
    auto pieceStart = start;
    std::vector<bool> done(materials.size(), false);
    auto markDone = [&](const Material& m) {
        for (std::size_t i = 0; i < materials.size(); ++i)
            if (materials[i] == m || materials[i] == m.Swapped()) done[i] = true;
        ReleaseUnneeded(materials, options.pieces, done, solved);
    };
    for (const Material& m : materials) {
        if (m.Pieces() != currentPieces) {
            const auto now = std::chrono::steady_clock::now();
            if (currentPieces > 0 && !options.quiet)
                std::fprintf(stderr, "korvel-tablegen: %d pieces done in %.1f s\n", currentPieces,
                             std::chrono::duration<double>(now - pieceStart).count());
            currentPieces = m.Pieces();
            pieceStart = now;
        }
        if (done[&m - materials.data()]) continue;  // solved with its twin
        const Material twin = m.Swapped();
        const bool hasTwin = !(twin == m);
        const std::uint64_t entries = TableSize(m) + (hasTwin ? TableSize(twin) : 0);
        if (LoadFinished(options.out, m, solved) && (!hasTwin || LoadFinished(options.out, twin, solved))) {
            reporter.Skip(entries);
            markDone(m);
            continue;
        }
        const std::string name = m.Name() + (hasTwin ? " and " + twin.Name() : "");
        const auto solveStart = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        reporter.Begin(name, entries);
        SolvePair(m, solved, options.threads, &reporter.counters);
        const int passes = reporter.counters.pass;
        std::string problem;
        std::uint64_t faults = CheckMaterial(m, solved, options.threads, &problem);
        if (hasTwin) faults += CheckMaterial(twin, solved, options.threads, &problem);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - solveStart).count();
        reporter.End(entries, seconds);
        if (faults > 0) {
            std::fprintf(stderr, "korvel-tablegen: the check failed for %llu positions; %s\n",
                         static_cast<unsigned long long>(faults), problem.c_str());
            return ExitFailed;
        }
        WriteTable(options.out, m, solved.Of(m));
        if (hasTwin) WriteTable(options.out, twin, solved.Of(twin));
        markDone(m);
        if (!options.quiet)
            std::fprintf(stderr, "  %s: %.1fM positions, %d passes, %.1f s (%.1f s CPU), checked\n", name.c_str(),
                         entries / 1e6, passes + 1, seconds, double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    }
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = double(std::clock()) / CLOCKS_PER_SEC;
    if (!options.quiet) {
        std::fprintf(stderr, "korvel-tablegen: %d pieces done in %.1f s\n", currentPieces,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - pieceStart).count());
        std::fprintf(stderr, "korvel-tablegen: all tables of up to %d pieces in %s (%.1f s, %.1f s CPU)\n",
                     options.pieces, options.out.string().c_str(), total, cpu);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    try {
        for (std::string_view arg : args)
            if (arg == "--help" || arg == "-h") {
                std::fputs(HelpText, stdout);
                return 0;
            }
        return Generate(ParseOptions(args));
    } catch (const UsageError& error) {
        std::fprintf(stderr, "korvel-tablegen: %s\n", error.message.c_str());
        return ExitUsage;
    } catch (const std::filesystem::filesystem_error& error) {
        // Its own text is the library's ("filesystem error: cannot ..."): the
        // file and the system's reason say more.
        std::fprintf(stderr, "korvel-tablegen: %s: %s\n", error.path1().string().c_str(),
                     error.code().message().c_str());
        return ExitFailed;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "korvel-tablegen: %s\n", error.what());
        return ExitFailed;
    }
}

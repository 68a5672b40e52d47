#include "puzzles/puzzles_command.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>

#include "command_refusal.h"
#include "files/ioerror.h"
#include "notation/codepage.h"
#include "notation/pdnencoding.h"
#include "notation/pdngames.h"
#include "output/appendedfile.h"
#include "output/outputerror.h"
#include "output/outputfile.h"
#include "puzzles/mining.h"
#include "puzzles/puzzle_file.h"
#include "tables/probe.h"
#include "tables/regularfile.h"

namespace korvel::puzzles {

const char* const PuzzlesHelp =
    "  korvel-engine puzzles mine IN.pdn [IN.pdn ...] OUT.pdn [--threads N]\n"
    "                        [--depth P] [--seconds S] [--resume]\n"
    "                        [--tables DIR | --no-tables]\n"
    "                                        puzzles from the positions of the\n"
    "                                        games of IN: a forced win of material\n"
    "                                        or of the game that a search of depth\n"
    "                                        2 does not see, every move of the\n"
    "                                        solver the only one that wins (each\n"
    "                                        move searched to depth P, 10 unless\n"
    "                                        told), written to the new file OUT as\n"
    "                                        found, with Theme and Difficulty tags;\n"
    "                                        OUT.seen lists the positions tried.\n"
    "                                        --seconds S stops after S seconds,\n"
    "                                        --resume goes on with OUT\n"
    "  korvel-engine puzzles check FILE [--threads N] [--keep OUT]\n"
    "                        [--second-opinion] [--tables DIR | --no-tables]\n"
    "                                        prove every puzzle of FILE again;\n"
    "                                        each that fails (a second solution,\n"
    "                                        a defence that holds, a wrong Theme)\n"
    "                                        is named on standard error, exit\n"
    "                                        status 1; --keep OUT writes those\n"
    "                                        that hold to the new file OUT,\n"
    "                                        numbered again; --second-opinion\n"
    "                                        asks the selective search too, as\n"
    "                                        mine does (not exactly repeatable)\n";

namespace {

using Refusal = CommandRefusal;

using Clock = std::chrono::steady_clock;

int DefaultThreadCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

std::string ReadText(const std::string& name) {
    const RegularFileText file =
        ReadRegularFile(name, MaxGameFileBytes, "the file is larger than 16 MB; it is not a game file");
    if (file.systemError != 0) throw Refusal{name + ": " + IoError::FromSystem(file.systemError).what()};
    if (!file.refusal.empty()) throw Refusal{name + ": " + file.refusal};
    if (IsUtf16Text(file.text)) throw Refusal{name + ": " + std::string(Utf16Refusal)};
    const DecodedPdn pdn = DecodePdnBytes(file.text);
    if (!pdn.Warning.empty()) std::fprintf(stderr, "korvel-engine: %s: %s\n", name.c_str(), pdn.Warning.c_str());
    return pdn.Text;
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int TablePieces(const tables::TableSet* tableSet) { return tableSet == nullptr ? 0 : tableSet->Pieces(); }

// Runs work(prover, index) for every index below count on `threads`
// threads, each with a prover of its own.
template <typename Work>
void OnThreads(int threads, std::size_t count, const tables::TableSet* tableSet, bool secondOpinion, Work work) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            Prover prover(tableSet);
            prover.SetSecondOpinion(secondOpinion);
            for (std::size_t i = next++; i < count; i = next++)
                if (!work(prover, i)) break;
        });
    for (std::thread& thread : pool) thread.join();
}

int RunMine(const std::vector<std::string>& names, int threads, int depth, int seconds, bool resume,
            const tables::TableSet* tableSet) {
    if (names.size() < 2) throw Refusal{"puzzles mine needs IN and OUT"};
    const std::string out = names.back();
    const std::string seenName = out + ".seen";
    std::vector<GameFile> games;
    std::vector<std::string> sources;
    for (std::size_t f = 0; f + 1 < names.size(); ++f) {
        if (names[f] == out) throw Refusal{out + ": OUT is also an input"};
        const std::string text = ReadText(names[f]);
        const std::vector<GameFileRead> read = ReadPdnGames(text);
        if (read.empty()) throw Refusal{names[f] + ": the file holds no PDN game"};
        for (std::size_t g = 0; g < read.size(); ++g) {
            if (!read[g].Ok) {
                std::fprintf(stderr, "korvel-engine: %s: game %zu: %s; left out\n", names[f].c_str(), g + 1,
                             read[g].Problem.c_str());
                continue;
            }
            games.push_back(read[g].Game);
            sources.push_back(BaseName(names[f]) + " game " + std::to_string(g + 1));
        }
    }
    try {
        std::unique_ptr<output::AppendedFile> puzzleFile, seenFile;
        std::unordered_set<std::string> seen;
        int written = 0;
        if (resume) {
            puzzleFile = std::make_unique<output::AppendedFile>(output::AppendedFile::OpenExisting(out));
            seenFile = std::make_unique<output::AppendedFile>(output::AppendedFile::OpenExisting(seenName));
            for (const StoredPuzzle& p : ReadPuzzleText(puzzleFile->ReadAll())) {
                ++written;
                if (p.Read.Ok) seen.insert(p.Read.Game.StartPosition);
            }
            const std::string seenText = seenFile->ReadAll();
            for (std::size_t at = 0; at < seenText.size();) {
                std::size_t end = seenText.find('\n', at);
                if (end == std::string::npos) end = seenText.size();
                seen.insert(seenText.substr(at, end - at));
                at = end + 1;
            }
        } else {
            puzzleFile = std::make_unique<output::AppendedFile>(output::AppendedFile::CreateNew(out));
            seenFile = std::make_unique<output::AppendedFile>(output::AppendedFile::CreateNew(seenName));
        }
        std::vector<Candidate> candidates;
        for (Candidate& c : CandidatesOf(games, sources, tableSet))
            if (!seen.count(c.Position)) candidates.push_back(std::move(c));
        std::fprintf(stderr, "korvel-engine: %zu games, %zu positions to try, %d puzzles already in %s\n", games.size(),
                     candidates.size(), written, out.c_str());

        std::mutex lock;
        // Each position tried, its time and why it was left, for tuning.
        const bool trace = std::getenv("KORVEL_PUZZLES_TRACE") != nullptr;
        const Clock::time_point start = Clock::now();
        Clock::time_point shown = start;
        std::size_t tried = 0;
        int kept = 0;
        int byTheme[ThemeCount] = {};
        int byBand[BandCount + 1] = {};
        std::string writeError;
        OnThreads(threads, candidates.size(), tableSet, true, [&](Prover& prover, std::size_t i) {
            if (seconds > 0 && Clock::now() - start > std::chrono::seconds(seconds)) return false;
            prover.SetProofDepth(depth);
            const Clock::time_point began = Clock::now();
            const MineResult result = MineCandidate(prover, candidates[i]);
            const std::lock_guard<std::mutex> hold(lock);
            if (trace)
                std::fprintf(stderr, "%s\t%.3f\t%s\n", candidates[i].Position.c_str(),
                             std::chrono::duration<double>(Clock::now() - began).count(),
                             result.Kept ? "kept" : result.Reason.c_str());
            if (!writeError.empty()) return false;
            try {
                if (result.Kept) {
                    ++written;
                    ++kept;
                    ++byTheme[static_cast<int>(result.Made.PuzzleTheme)];
                    ++byBand[result.Made.Band];
                    const std::string text = PuzzlePdn(result.Made, written, depth, TablePieces(tableSet));
                    puzzleFile->Append(written > 1 ? "\r\n" + text : text);
                }
                seenFile->Append(candidates[i].Position + "\n");
            } catch (const output::OutputError& error) {
                writeError = error.what();
                return false;
            }
            ++tried;
            const Clock::time_point now = Clock::now();
            if (now - shown >= std::chrono::seconds(10)) {
                shown = now;
                std::fprintf(stderr, "tried %zu/%zu, kept %d, %.0f s\n", tried, candidates.size(), kept,
                             std::chrono::duration<double>(now - start).count());
                std::fflush(stderr);
            }
            return true;
        });
        if (!writeError.empty()) throw Refusal{writeError};
        std::printf("tried %zu of %zu positions, kept %d puzzles (%d in %s), %.0f s\n", tried, candidates.size(), kept,
                    written, out.c_str(), std::chrono::duration<double>(Clock::now() - start).count());
        std::printf("themes:");
        for (int t = 0; t < ThemeCount; ++t) std::printf(" %s %d", ThemeName(static_cast<Theme>(t)).data(), byTheme[t]);
        std::printf("\nbands:");
        for (int b = 1; b <= BandCount; ++b) std::printf(" %d: %d", b, byBand[b]);
        std::printf("\n");
        return 0;
    } catch (const output::OutputError& error) {
        throw Refusal{error.what()};
    }
}

int RunCheck(const std::vector<std::string>& names, int threads, const std::string& keep, bool secondOpinion,
             const tables::TableSet* tableSet) {
    if (names.size() != 1) throw Refusal{"puzzles check needs one FILE"};
    const std::string& name = names[0];
    // Refused before the proofs, which may take long, and checked again
    // when it is written.
    if (!keep.empty()) {
        try {
            output::CheckReplaceable(name, keep, false);
        } catch (const output::OutputError& error) {
            throw Refusal{error.what()};
        }
    }
    const std::vector<StoredPuzzle> puzzles = ReadPuzzleText(ReadText(name));
    if (puzzles.empty()) throw Refusal{name + ": the file holds no puzzle"};
    std::vector<std::string> problems(puzzles.size());
    OnThreads(threads, puzzles.size(), tableSet, secondOpinion, [&](Prover& prover, std::size_t i) {
        problems[i] = CheckPuzzle(prover, puzzles[i], TablePieces(tableSet));
        return true;
    });
    int refused = 0;
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        if (problems[i].empty()) continue;
        ++refused;
        std::fprintf(stderr, "korvel-engine: %s: %s: %s\n", name.c_str(), puzzles[i].Name.c_str(), problems[i].c_str());
    }
    if (!keep.empty()) {
        std::string text;
        int number = 0;
        for (std::size_t i = 0; i < puzzles.size(); ++i)
            if (problems[i].empty()) {
                if (number > 0) text += "\r\n\r\n";
                text += RenumberedText(puzzles[i], ++number);
            }
        if (number > 0) text += "\r\n";
        try {
            output::WriteWholeFile(name, keep, text, false);
        } catch (const output::OutputError& error) {
            throw Refusal{error.what()};
        }
    }
    std::printf("puzzles: %zu read, %zu proved, %d refused\n", puzzles.size(), puzzles.size() - refused, refused);
    return refused == 0 ? 0 : 1;
}

}  // namespace

int RunPuzzlesCommand(const std::vector<std::string_view>& args, const tables::TableSet* tableSet) {
    try {
        if (args.size() < 2) throw Refusal{"puzzles needs mine or check"};
        const std::string_view action = args[1];
        if (action != "mine" && action != "check")
            throw Refusal{"puzzles needs mine or check, got '" + std::string(action) + "'"};
        int threads = DefaultThreadCount();
        int depth = DefaultProofDepth;
        int seconds = 0;
        bool resume = false;
        std::string keep;
        bool secondOpinion = false;
        std::vector<std::string> names;
        for (std::size_t i = 2; i < args.size(); ++i) {
            const std::string_view arg = args[i];
            const auto value = [&]() {
                if (i + 1 >= args.size()) throw Refusal{std::string(arg) + " needs a value"};
                return args[++i];
            };
            if (arg == "--threads") {
                threads = ParseWhole(value(), 1, 256, "--threads");
            } else if (arg == "--depth" && action == "mine") {
                depth = ParseWhole(value(), 2, 30, "--depth");
            } else if (arg == "--seconds" && action == "mine") {
                seconds = ParseWhole(value(), 1, 100'000'000, "--seconds");
            } else if (arg == "--resume" && action == "mine") {
                resume = true;
            } else if (arg == "--second-opinion" && action == "check") {
                secondOpinion = true;
            } else if (arg == "--keep" && action == "check") {
                keep = std::string(value());
                if (keep.empty()) throw Refusal{"--keep needs a file name"};
            } else if (arg.size() > 1 && arg[0] == '-') {
                throw Refusal{"unknown option '" + std::string(arg) + "' for puzzles " + std::string(action)};
            } else {
                if (arg.empty()) throw Refusal{"an empty file name"};
                names.emplace_back(arg);
            }
        }
        if (action == "mine") return RunMine(names, threads, depth, seconds, resume, tableSet);
        return RunCheck(names, threads, keep, secondOpinion, tableSet);
    } catch (const Refusal& refusal) {
        std::fprintf(stderr, "korvel-engine: %s\n", refusal.message.c_str());
        return 2;
    }
}

}  // namespace korvel::puzzles

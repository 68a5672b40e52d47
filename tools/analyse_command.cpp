#include "analyse_command.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "command_refusal.h"
#include "files/durablefile.h"
#include "files/gamefile.h"
#include "files/ioerror.h"
#include "notation/codepage.h"
#include "notation/gamecheck.h"
#include "notation/pdn.h"
#include "notation/pdnencoding.h"
#include "notation/pdngames.h"
#include "output/outputerror.h"
#include "output/outputfile.h"
#include "review/review.h"
#include "search/think.h"
#include "tables/regularfile.h"
#include "threads/pool.h"

namespace korvel {

const char* const AnalyseHelp =
    "  korvel-engine analyse IN OUT [--time MS | --depth N] [--threads N]\n"
    "                        [--force] [--tables DIR | --no-tables]\n"
    "                                        analyse every game of the PDN file IN\n"
    "                                        (MS per position, 1000 unless told, or\n"
    "                                        to depth N) and write it to OUT with\n"
    "                                        its analysis: marks (?!, ?, ?\?), scores\n"
    "                                        as {[%eval 0.35]} in men for White, the\n"
    "                                        better line as a variation. A game\n"
    "                                        that does not read is named on\n"
    "                                        standard error and written unchanged.\n"
    "                                        OUT is PDN (not .kvg); one that exists\n"
    "                                        is replaced only with --force, and\n"
    "                                        never when it is IN, a link, read-only\n"
    "                                        or not a plain file\n";

namespace {

using Refusal = CommandRefusal;

using Clock = std::chrono::steady_clock;

// One game of the input: its bytes, and what reading them gave.
struct InputGame {
    std::string_view Text;
    GameFileRead Read;
};

std::string_view WithoutBlankEnds(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<InputGame> SplitGames(std::string_view text) {
    std::vector<InputGame> games;
    std::size_t at = 0;
    int line = 1;
    while (at < text.size()) {
        PdnPart part = ReadPdnPart(text, at, line, true);
        if (!part.Found || part.End <= at) break;
        if (!part.Empty) games.push_back({WithoutBlankEnds(text.substr(at, part.End - at)), std::move(part.Read)});
        at = part.End;
        line = part.EndLine;
    }
    return games;
}

// The game's own roster and level for the writer; its other tags the
// writer takes from the game.
PdnHeader HeaderOf(const GameFile& game) {
    PdnHeader header = PdnHeaderOf(game);
    for (const PdnTag& tag : game.Tags)
        if (EqualsIgnoringCase(tag.Name, "Level")) header.Level = tag.Value;
    return header;
}

std::string Duration(double seconds) {
    const long whole = static_cast<long>(seconds + 0.5);
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%ldh%02ldm", whole / 3600, whole / 60 % 60);
    else if (whole >= 60)
        std::snprintf(text, sizeof text, "%ldm%02lds", whole / 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%lds", whole);
    return text;
}

// The progress line on standard error: drawn over itself on a terminal,
// else a line every few seconds, so that a log stays short.
class ProgressLine {
public:
    ProgressLine(int games, long positions) : games_(games), positions_(positions), terminal_(::isatty(2) == 1) {}

    void Show(int game, int ply, int plies, long positionsDone) {
        const Clock::time_point now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - start_).count();
        if (!terminal_ && now - lastShown_ < std::chrono::seconds(5) && positionsDone < positions_) return;
        lastShown_ = now;
        std::string left = "?";
        if (positionsDone > 0)
            left = Duration(elapsed / static_cast<double>(positionsDone) *
                            static_cast<double>(positions_ - positionsDone));
        std::fprintf(stderr, "%sgame %d/%d, ply %d/%d, about %s left%s", terminal_ ? "\r" : "", game, games_, ply,
                     plies, left.c_str(), terminal_ ? "   " : "\n");
        std::fflush(stderr);
    }
    void End() {
        if (terminal_) std::fputc('\n', stderr);
    }
    double Seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

private:
    int games_;
    long positions_;
    bool terminal_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastShown_{};
};

void AddSide(SideSummary& total, const SideSummary& game) {
    total.Inaccuracies += game.Inaccuracies;
    total.Mistakes += game.Mistakes;
    total.Blunders += game.Blunders;
}

}  // namespace

int RunAnalyseCommand(const std::vector<std::string_view>& args, const tables::TableSet* tableSet) {
    try {
        ReviewOptions options;
        options.Search.Threads = DefaultThreads();
        options.Search.Tables = tableSet;
        bool limitGiven = false;
        bool force = false;
        std::vector<std::string> names;
        for (std::size_t i = 1; i < args.size(); ++i) {
            const std::string_view arg = args[i];
            if (arg == "--time" || arg == "--depth") {
                if (limitGiven) throw Refusal{"give one of --time and --depth, once"};
                if (i + 1 >= args.size()) throw Refusal{std::string(arg) + " needs a value"};
                limitGiven = true;
                if (arg == "--time") {
                    options.Search.TimeBudgetMs = ParseWhole(args[++i], 1, 100'000'000, "--time");
                } else {
                    options.Search.MaxDepth = ParseWhole(args[++i], 1, 99, "--depth");
                    options.Search.TimeBudgetMs = DepthControlBudget;
                }
            } else if (arg == "--threads") {
                if (i + 1 >= args.size()) throw Refusal{"--threads needs a value"};
                options.Search.Threads = ParseWhole(args[++i], 1, MaxThreads, "--threads");
            } else if (arg == "--force") {
                force = true;
            } else if (arg.size() > 1 && arg[0] == '-') {
                throw Refusal{"unknown option '" + std::string(arg) + "'"};
            } else {
                names.emplace_back(arg);
            }
        }
        if (names.size() != 2) throw Refusal{"analyse needs IN and OUT"};
        const std::string& in = names[0];
        const std::string& out = names[1];
        if (in.empty()) throw Refusal{"IN is empty: no file name given"};
        if (out.empty()) throw Refusal{"OUT is empty: no file name given"};
        // The analysis is PDN, and a .kvg file holds one game without one:
        // the window would refuse the file that name promises.
        if (output::HasEnding(out, ".kvg"))
            throw Refusal{out + ": a .kvg file holds one game without its analysis; give OUT a name ending in .pdn"};
        // Refused before the analysis, which may take hours, and checked
        // again when it is written.
        try {
            output::CheckReplaceable(in, out, force);
        } catch (const output::OutputError& error) {
            throw Refusal{error.what()};
        }

        const RegularFileText file =
            ReadRegularFile(in, MaxGameFileBytes, "the file is larger than 16 MB; it is not a game file");
        if (file.systemError != 0) throw Refusal{in + ": " + IoError::FromSystem(file.systemError).what()};
        if (!file.refusal.empty()) throw Refusal{in + ": " + file.refusal};
        if (IsUtf16Text(file.text)) throw Refusal{in + ": " + std::string(Utf16Refusal)};
        // Read and written as UTF-8, the games left unchanged too.
        const DecodedPdn pdn = DecodePdnBytes(file.text);
        if (!pdn.Warning.empty()) std::fprintf(stderr, "korvel-engine: %s: %s\n", in.c_str(), pdn.Warning.c_str());
        const std::vector<InputGame> games = SplitGames(pdn.Text);
        if (games.empty()) throw Refusal{in + ": the file holds no PDN game"};

        long positions = 0;
        for (const InputGame& game : games)
            if (game.Read.Ok) positions += static_cast<long>(game.Read.Game.Moves.size()) + 1;
        ProgressLine progress(static_cast<int>(games.size()), positions);
        long positionsDone = 0;
        int analysed = 0, skipped = 0;
        SideSummary white, black;
        std::string text;
        for (std::size_t k = 0; k < games.size(); ++k) {
            const InputGame& input = games[k];
            const int number = static_cast<int>(k) + 1;
            std::string gameText;
            if (!input.Read.Ok) {
                progress.End();
                std::fprintf(stderr, "korvel-engine: %s: game %d: %s%s; written unchanged\n", in.c_str(), number,
                             input.Read.Line > 0 ? ("line " + std::to_string(input.Read.Line) + ": ").c_str() : "",
                             input.Read.Problem.c_str());
                gameText = std::string(input.Text) + "\r\n";
                ++skipped;
            } else {
                const GameFile& game = input.Read.Game;
                const long before = positionsDone;
                const int plies = static_cast<int>(game.Moves.size());
                progress.Show(number, 0, plies, positionsDone);
                const GameReview review = ReviewGame(game, options, [&](int done, int total, int, const PlyReview&) {
                    positionsDone = before + 1 + done;
                    progress.Show(number, done, total, positionsDone);
                });
                positionsDone = before + plies + 1;
                gameText = AnnotatedPdnText(game, HeaderOf(game), review);
                AddSide(white, review.White);
                AddSide(black, review.Black);
                ++analysed;
            }
            text = text.empty() ? gameText : PdnTextWithGameAppended(text, gameText);
        }
        progress.End();
        try {
            output::WriteWholeFile(in, out, text, force);
        } catch (const output::OutputError& error) {
            throw Refusal{error.what()};
        }
        std::printf("games: %zu read, %d analysed, %d not readable (written unchanged), %zu written to %s\n",
                    games.size(), analysed, skipped, games.size(), out.c_str());
        std::printf("White: %d inaccuracies, %d mistakes, %d blunders\n", white.Inaccuracies, white.Mistakes,
                    white.Blunders);
        std::printf("Black: %d inaccuracies, %d mistakes, %d blunders\n", black.Inaccuracies, black.Mistakes,
                    black.Blunders);
        std::printf("time: %.1f s\n", progress.Seconds());
        return 0;
    } catch (const Refusal& refusal) {
        std::fprintf(stderr, "korvel-engine: %s\n", refusal.message.c_str());
        return 2;
    }
}

}  // namespace korvel

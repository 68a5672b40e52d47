#include "book_command.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/keys.h"
#include "engine/move.h"
#include "files/book_growth.h"
#include "files/grown_book.h"
#include "files/ioerror.h"
#include "notation/io.h"
#include "position_argument.h"

namespace korvel {

const char* const BookHelp =
    "  korvel-engine book grow --out FILE [--positions N] [--nodes N]\n"
    "                   [--ply-cost C] [--threads N] [--save-every S]\n"
    "                                        grow the engine's own book by drop-out\n"
    "                                        expansion from the initial position\n"
    "                                        until it holds N positions (100000),\n"
    "                                        each scored by the selective search at\n"
    "                                        --nodes N (200000); a ply weighs a drop\n"
    "                                        of C (10, a man 100) below the best\n"
    "                                        move; FILE is written every S seconds\n"
    "                                        (30) and at the end; an existing FILE\n"
    "                                        is grown on with its own settings\n"
    "                                        (stop at any time, start again to go\n"
    "                                        on); progress goes to standard error\n"
    "  korvel-engine book info FILE          positions, expanded positions and the\n"
    "                                        settings the book was grown with\n"
    "  korvel-engine book moves FILE [POSITION]\n"
    "                                        the book's moves from the position,\n"
    "                                        best first, with their values; sound\n"
    "                                        marks those within the sound margin\n";

namespace {

constexpr int ExitUsage = 2;

struct BookUsageError {
    std::string message;
};

std::uint32_t ParseCount(std::string_view text, std::uint32_t low, std::uint32_t high, const std::string& what) {
    std::uint64_t value = 0;
    bool ok = !text.empty() && text.size() <= 10;
    for (const char c : text) {
        if (c < '0' || c > '9') ok = false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (!ok || value < low || value > high)
        throw BookUsageError{what + " must be a whole number from " + std::to_string(low) + " to " +
                             std::to_string(high) + ", got '" + std::string(text) + "'"};
    return static_cast<std::uint32_t>(value);
}

GrownBook ReadOrFail(const std::string& path) {
    GrownBook book;
    const std::string problem = book.Read(path);
    if (!problem.empty()) throw BookUsageError{problem};
    return book;
}

int RunGrow(const std::vector<std::string_view>& args) {
    GrowthSettings settings;
    // The settings of the book in data/.
    settings.TargetPositions = 100000;
    settings.NodesPerSearch = 200000;
    std::string out;
    bool nodesGiven = false, costGiven = false;
    std::uint32_t saveEvery = 30;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (i + 1 >= args.size()) throw BookUsageError{std::string(arg) + " needs a value"};
        const std::string_view value = args[++i];
        if (arg == "--out") {
            out = value;
        } else if (arg == "--positions") {
            settings.TargetPositions = ParseCount(value, 1, 16'000'000, "--positions");
        } else if (arg == "--nodes") {
            settings.NodesPerSearch = ParseCount(value, 100, 100'000'000, "--nodes");
            nodesGiven = true;
        } else if (arg == "--ply-cost") {
            settings.PlyCost = ParseCount(value, 0, 10000, "--ply-cost");
            costGiven = true;
        } else if (arg == "--threads") {
            settings.Threads = static_cast<int>(ParseCount(value, 1, 256, "--threads"));
        } else if (arg == "--save-every") {
            saveEvery = ParseCount(value, 1, 86400, "--save-every");
        } else {
            throw BookUsageError{"unknown option '" + std::string(arg) + "' of book grow"};
        }
    }
    if (out.empty()) throw BookUsageError{"book grow needs --out FILE"};

    GrownBook book;
    if (std::filesystem::exists(out)) {
        book = ReadOrFail(out);
        // A book grows on as it began, or its runs would not add up to one.
        if (nodesGiven && book.NodesPerSearch != settings.NodesPerSearch)
            throw BookUsageError{out + " was grown at --nodes " + std::to_string(book.NodesPerSearch) + ", not " +
                                 std::to_string(settings.NodesPerSearch)};
        if (costGiven && book.PlyCost != settings.PlyCost)
            throw BookUsageError{out + " was grown at --ply-cost " + std::to_string(book.PlyCost) + ", not " +
                                 std::to_string(settings.PlyCost)};
        settings.NodesPerSearch = book.NodesPerSearch;
        settings.PlyCost = book.PlyCost;
        std::fprintf(stderr, "korvel-engine: going on with %s: %zu positions, --nodes %u, --ply-cost %u\n", out.c_str(),
                     book.Size(), settings.NodesPerSearch, settings.PlyCost);
    }
    DrawPieceKeys(GrowthKeySeed);

    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    auto lastSave = started;
    auto lastShown = started - std::chrono::seconds(10);
    const std::size_t startSize = book.Size();
    const auto save = [&book, &out]() {
        try {
            book.Write(out);
        } catch (const IoError& error) {
            throw BookUsageError{"cannot write " + out + ": " + error.what()};
        }
    };
    const GrowthEnd end = GrowBook(book, settings, [&](const GrowthProgress& progress) {
        const auto now = Clock::now();
        if (now - lastSave >= std::chrono::seconds(saveEvery)) {
            save();
            lastSave = now;
        }
        if (now - lastShown >= std::chrono::seconds(2)) {
            const double seconds = std::chrono::duration<double>(now - started).count();
            const double rate = seconds > 0 ? static_cast<double>(progress.Positions - startSize) / seconds : 0;
            const double left =
                rate > 0 ? static_cast<double>(settings.TargetPositions - progress.Positions) / rate : 0;
            std::fprintf(
                stderr, "positions %zu of %zu, expanded %zu, last at ply %d, %.1f positions/s, %.0f min left\n",
                progress.Positions, settings.TargetPositions, progress.Expansions, progress.Ply, rate, left / 60);
            lastShown = now;
        }
        return true;
    });
    save();
    std::printf("positions %zu\n", book.Size());
    if (end == GrowthEnd::Exhausted) std::printf("nothing left to expand\n");
    return 0;
}

int RunInfo(const std::vector<std::string_view>& args) {
    if (args.size() != 3) throw BookUsageError{"book info needs one FILE"};
    const GrownBook book = ReadOrFail(std::string(args[2]));
    std::size_t expanded = 0;
    for (std::size_t i = 0; i < book.Size(); ++i) expanded += book.Entry(i).Expanded ? 1 : 0;
    std::printf("positions %zu\nexpanded %zu\nnodes %u\nply-cost %u\n", book.Size(), expanded, book.NodesPerSearch,
                book.PlyCost);
    return 0;
}

int RunMoves(const std::vector<std::string_view>& args) {
    if (args.size() < 3 || args.size() > 4) throw BookUsageError{"book moves needs FILE and may take a POSITION"};
    const GrownBook book = ReadOrFail(std::string(args[2]));
    std::string problem;
    const std::string text = PositionOfArgument(args.size() == 4 ? args[3] : InitialPosition, problem);
    if (!problem.empty()) throw BookUsageError{problem};
    Position position;
    SetPosition(position, text);
    const std::vector<BookMove> moves = book.Moves(position);
    for (const BookMove& move : moves)
        std::printf("%s\t%d%s\n", MoveToLongText(move.Played).c_str(), move.Value,
                    move.Value >= moves.front().Value - SoundMoveMargin ? "\tsound" : "");
    if (moves.empty()) std::printf("out of the book\n");
    return 0;
}

}  // namespace

int RunBookCommand(const std::vector<std::string_view>& args) {
    try {
        if (args.size() < 2) throw BookUsageError{"book needs grow, info or moves"};
        if (args[1] == "grow") return RunGrow(args);
        if (args[1] == "info") return RunInfo(args);
        if (args[1] == "moves") return RunMoves(args);
        throw BookUsageError{"unknown book command '" + std::string(args[1]) + "' (grow, info or moves)"};
    } catch (const BookUsageError& error) {
        std::fprintf(stderr, "korvel-engine: %s\n", error.message.c_str());
        return ExitUsage;
    }
}

}  // namespace korvel

// korvel-tune: the trained evaluation's pipeline, step by step (tune.sh runs
// them all): self-play games, their quiet positions, the fit, the weights file.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/eval_features.h"
#include "engine/keys.h"
#include "match/matchcommand.h"
#include "tune/extract.h"
#include "tune/fit.h"
#include "tune/selfplay.h"
#include "tune/weights_file.h"

using namespace korvel;
using namespace korvel::tune;

namespace {

constexpr const char* Usage =
    "korvel-tune: fits the trained evaluation's weights to self-play games.\n"
    "\n"
    "  korvel-tune selfplay --out FILE [--games N (1000)] [--nodes N (4000)]\n"
    "              [--random-plies N (4)] [--concurrency N (1)] [--seed N (1)]\n"
    "              [--eval classic|trained|network] [--max-plies N (300)] [--book FILE]\n"
    "      plays the games FILE does not hold yet and appends them, one a line\n"
    "  korvel-tune extract --games FILE --out FILE [--skip N (0)]\n"
    "      writes the quiet positions after each game's random plies and N more,\n"
    "      each with its game's result\n"
    "  korvel-tune scored --games FILE --out FILE [--skip N (0)]\n"
    "      the network's data: the positions of games played with scores where the\n"
    "      side to move has no capture, each with its game's result and the score\n"
    "      its search gave (POSITION RESULT SCORE)\n"
    "  korvel-tune fit --data FILE --weights FILE [--epochs N (1500)] [--rate X (3)]\n"
    "              [--l2 X (1e-7)] [--k X (fitted)] [--without GROUP,...] [--note TEXT]\n"
    "              [--fit-units]\n"
    "      fits the weights and writes them as the data file the build embeds\n"
    "      (src/engine/generated/trained_weights.txt),\n"
    "      scaled to follow the classic evaluation's units (--fit-units: not)\n"
    "  korvel-tune groups --data FILE [--epochs N] [--rate X] [--l2 X]\n"
    "      the held-out error of the fit without each feature group in turn\n";

struct Arguments {
    std::vector<std::string_view> items;
    std::size_t next = 2;

    bool More() const { return next < items.size(); }
    std::string_view Option() { return items[next++]; }
    std::string Value(std::string_view option) {
        if (next >= items.size()) throw std::invalid_argument(std::string(option) + " needs a value");
        return std::string(items[next++]);
    }
};

long long Whole(const std::string& text, long long low, long long high, std::string_view option) {
    std::size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || text.empty() || value < low || value > high)
        throw std::invalid_argument(std::string(option) + " must be a whole number from " + std::to_string(low) +
                                    " to " + std::to_string(high) + ", got '" + text + "'");
    return value;
}

double Real(const std::string& text, std::string_view option) {
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || text.empty() || !(value >= 0))
        throw std::invalid_argument(std::string(option) + " must be a number of at least 0, got '" + text + "'");
    return value;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int RunSelfPlayCommand(Arguments& args, const char* executable) {
    SelfPlaySetup setup;
    std::string out, book;
    while (args.More()) {
        const std::string_view option = args.Option();
        if (option == "--out")
            out = args.Value(option);
        else if (option == "--games")
            setup.Games = static_cast<int>(Whole(args.Value(option), 1, 10'000'000, option));
        else if (option == "--nodes")
            setup.Nodes = Whole(args.Value(option), 1, 1'000'000'000, option);
        else if (option == "--random-plies")
            setup.RandomPlies = static_cast<int>(Whole(args.Value(option), 0, 40, option));
        else if (option == "--concurrency")
            setup.Concurrency = static_cast<int>(Whole(args.Value(option), 1, 64, option));
        else if (option == "--seed")
            setup.Seed = static_cast<std::uint64_t>(Whole(args.Value(option), 0, 1'000'000'000'000, option));
        else if (option == "--max-plies")
            setup.MaxPlies = static_cast<int>(Whole(args.Value(option), 10, 10'000, option));
        else if (option == "--book")
            book = args.Value(option);
        else if (option == "--eval") {
            const std::string value = args.Value(option);
            if (value == "classic")
                setup.Eval = EvalKind::Classic;
            else if (value == "trained")
                setup.Eval = EvalKind::Trained;
            else
                throw std::invalid_argument("--eval must be classic or trained, got '" + value + "'");
        } else
            throw std::invalid_argument("selfplay: unknown option '" + std::string(option) + "'");
    }
    if (out.empty()) throw std::invalid_argument("selfplay needs --out FILE");
    const std::vector<std::string> openings = match::BookOpenings(book.empty() ? match::FindBook(executable) : book);
    const auto start = std::chrono::steady_clock::now();
    std::size_t plies = 0;
    int played = 0;
    const int before = RunSelfPlay(setup, openings, out, [&](const SelfPlayGame& game, int done) {
        plies += game.MoveIndices.size();
        ++played;
        if (played % 100 == 0 || done == setup.Games)
            std::printf("%d/%d games, %.0f s, %.1f plies a game\n", done, setup.Games, SecondsSince(start),
                        static_cast<double>(plies) / played);
        std::fflush(stdout);
    });
    std::printf("selfplay: %d games were there, %d played, %zu plies, %.0f s\n", before, played, plies,
                SecondsSince(start));
    return 0;
}

int RunExtractCommand(Arguments& args, bool scored) {
    std::string games, out;
    int skip = 0;
    while (args.More()) {
        const std::string_view option = args.Option();
        if (option == "--games")
            games = args.Value(option);
        else if (option == "--out")
            out = args.Value(option);
        else if (option == "--skip")
            skip = static_cast<int>(Whole(args.Value(option), 0, 1000, option));
        else
            throw std::invalid_argument(std::string(scored ? "scored" : "extract") + ": unknown option '" +
                                        std::string(option) + "'");
    }
    if (games.empty() || out.empty()) throw std::invalid_argument("extract needs --games FILE and --out FILE");
    const auto start = std::chrono::steady_clock::now();
    std::ifstream in(games);
    if (!in) throw std::invalid_argument(games + ": cannot be read");
    std::ofstream written(out + ".new", std::ios::binary | std::ios::trunc);
    std::string line;
    SelfPlayGame game;
    long long gameCount = 0, positions = 0, skipped = 0;
    while (std::getline(in, line)) {
        if (!ReadGameLine(line, game)) {
            ++skipped;
            continue;
        }
        ++gameCount;
        if (scored) {
            for (const ScoredPosition& position : ScoredPositions(game, skip)) {
                written << ScoredPositionLine(position) << '\n';
                ++positions;
            }
        } else {
            for (const LabelledPosition& position : QuietPositions(game, skip)) {
                written << PositionLine(position) << '\n';
                ++positions;
            }
        }
    }
    written.flush();
    if (!written || std::rename((out + ".new").c_str(), out.c_str()) != 0)
        throw std::runtime_error(out + ": cannot be written");
    std::printf("%s: %lld games (%lld lines not games), %lld %s positions, %.1f s\n", scored ? "scored" : "extract",
                gameCount, skipped, positions, scored ? "scored" : "quiet", SecondsSince(start));
    return 0;
}

FitData LoadData(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::invalid_argument(path + ": cannot be read");
    FitData data;
    std::string line;
    LabelledPosition position;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!ReadPositionLine(line, position))
            throw std::invalid_argument(path + ": line " + std::to_string(lineNumber) +
                                        " is not a position and result");
        AddToFitData(data, position);
    }
    return data;
}

void ReadFitOption(Arguments& args, std::string_view option, FitSetup& setup, std::string& data) {
    if (option == "--data")
        data = args.Value(option);
    else if (option == "--epochs")
        setup.Epochs = static_cast<int>(Whole(args.Value(option), 1, 100'000, option));
    else if (option == "--rate")
        setup.LearningRate = Real(args.Value(option), option);
    else if (option == "--l2")
        setup.PatternL2 = Real(args.Value(option), option);
    else if (option == "--k")
        setup.K = Real(args.Value(option), option);
    else if (option == "--fit-units")
        setup.ClassicUnits = false;
    else
        throw std::invalid_argument("unknown option '" + std::string(option) + "'");
}

void PrintProgress(int epoch, double train, double validation) {
    std::printf("  epoch %5d  error %.6f  held out %.6f\n", epoch, train, validation);
    std::fflush(stdout);
}

int RunFitCommand(Arguments& args) {
    FitSetup setup;
    std::string dataPath, weightsPath, note;
    while (args.More()) {
        const std::string_view option = args.Option();
        if (option == "--weights")
            weightsPath = args.Value(option);
        else if (option == "--header")
            throw std::invalid_argument(
                "--header is gone: the weights are a data file now, --weights "
                "src/engine/generated/trained_weights.txt");
        else if (option == "--note")
            note = args.Value(option);
        else if (option == "--without") {
            std::string list = args.Value(option);
            std::size_t begin = 0;
            while (begin <= list.size()) {
                const std::size_t comma = list.find(',', begin);
                const std::string name =
                    list.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
                if (!name.empty()) setup.Without.push_back(name);
                if (comma == std::string::npos) break;
                begin = comma + 1;
            }
        } else
            ReadFitOption(args, option, setup, dataPath);
    }
    if (dataPath.empty() || weightsPath.empty())
        throw std::invalid_argument("fit needs --data FILE and --weights FILE");
    const auto start = std::chrono::steady_clock::now();
    const FitData data = LoadData(dataPath);
    std::printf("fit: %d positions read in %.1f s\n", data.Size(), SecondsSince(start));
    FitReport report;
    const std::vector<double> weights = FitWeights(data, setup, report, PrintProgress);
    char summary[256];
    std::snprintf(summary, sizeof summary,
                  "%d positions, K %.6f, scale %.4f, %d epochs, rate %g, l2 %g; held-out error %.6f (classic %.6f)",
                  data.Size(), report.K, report.Scale, setup.Epochs, setup.LearningRate, setup.PatternL2,
                  report.ValidationError, report.ClassicValidationError);
    std::string source = summary;
    if (!setup.Without.empty()) {
        source += "; without";
        for (const std::string& name : setup.Without) source += " " + name;
    }
    if (!note.empty()) source += "; " + note;
    for (char& c : source)
        if (c == '"' || c == '\\' || c == '\n' || c == '\r') c = ' ';
    WriteWeightsFile(weightsPath, WeightsFileText(RoundWeights(weights), source));
    std::printf("fit: %s\nfit: %.1f s in all; %s written\n", source.c_str(), SecondsSince(start), weightsPath.c_str());
    return 0;
}

int RunGroupsCommand(Arguments& args) {
    FitSetup setup;
    std::string dataPath;
    while (args.More()) ReadFitOption(args, args.Option(), setup, dataPath);
    if (dataPath.empty()) throw std::invalid_argument("groups needs --data FILE");
    const FitData data = LoadData(dataPath);
    FitReport report;
    // Each fit finds the same K from the classic evaluation, so all of them
    // move their weights in the same units.
    FitWeights(data, setup, report, nullptr);
    std::printf("all groups: held-out error %.6f (classic evaluation %.6f), K %.6f\n", report.ValidationError,
                report.ClassicValidationError, report.K);
    std::fflush(stdout);
    for (const FeatureGroup& group : TrainedFeatureGroups) {
        if (std::string_view(group.Name) == "material") continue;
        FitSetup without = setup;
        without.Without = {group.Name};
        FitReport less;
        FitWeights(data, without, less, nullptr);
        std::printf("without %-9s held-out error %.6f (%+.6f)\n", group.Name, less.ValidationError,
                    less.ValidationError - report.ValidationError);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    InitPieceKeys();
    Arguments args{std::vector<std::string_view>(argv, argv + argc)};
    try {
        if (argc < 2) throw std::invalid_argument("no command given (try --help)");
        const std::string_view command = args.items[1];
        if (command == "--help" || command == "-h" || command == "help") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (command == "selfplay") return RunSelfPlayCommand(args, argv[0]);
        if (command == "extract") return RunExtractCommand(args, false);
        if (command == "scored") return RunExtractCommand(args, true);
        if (command == "fit") return RunFitCommand(args);
        if (command == "groups") return RunGroupsCommand(args);
        throw std::invalid_argument("unknown command '" + std::string(command) + "' (try --help)");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "korvel-tune: %s\n", error.what());
        return 2;
    }
}

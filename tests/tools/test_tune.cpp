// The trained evaluation's pipeline: self-play that can be taken up again,
// a fit that finds what is there to find, and a weights file that is exactly
// what the pipeline writes and what the build embeds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/eval_features.h"
#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"
#include "engine/trained_weights.h"
#include "match/match.h"
#include "tune/extract.h"
#include "tune/fit.h"
#include "tune/selfplay.h"
#include "tune/weights_file.h"

using namespace korvel;
using namespace korvel::tune;

namespace {

const std::vector<std::string> Openings = {InitialPosition, "bbbbbbbb...bb.w.....w...wwwwwwwwb"};

SelfPlaySetup SmallSetup() {
    SelfPlaySetup setup;
    setup.Nodes = 300;
    setup.RandomPlies = 4;
    setup.MaxPlies = 120;
    setup.HashMB = 1;
    setup.Seed = 7;
    return setup;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The weights file a small run of the whole pipeline writes.
std::string PipelineWeightsFile() {
    FitData data;
    for (int number = 0; number < 3; ++number)
        for (const LabelledPosition& position : QuietPositions(PlaySelfPlayGame(SmallSetup(), Openings, number), 0))
            AddToFitData(data, position);
    FitSetup setup;
    setup.Epochs = 40;
    FitReport report;
    return WeightsFileText(RoundWeights(FitWeights(data, setup, report, nullptr)), "a small run");
}

std::vector<std::int16_t> BuiltInWeights() {
    std::vector<std::int16_t> weights;
    for (int place = 0; place < TrainedFeatureCount; ++place) weights.push_back(TrainedWeight(place));
    return weights;
}

// The first pattern place that is neither its own mirror nor a mirror's
// half, at or after `place`.
int OriginalPatternAt(int place) {
    while (MirrorPatternFeature(place) <= place) ++place;
    return place;
}

}  // namespace

// The committed file must be the writer's own text for the weights the build
// made of it: a weight edited by hand, a file from another version of the
// writer, or a build that read it otherwise than the tuner does, shows here.
TEST(TuneWeightsFile, CommittedFileIsWhatTheWriterWritesAndTheBuildEmbeds) {
    const std::string committed = ReadText(KORVEL_WEIGHTS_FILE);
    const std::vector<std::int16_t> builtIn = BuiltInWeights();
    EXPECT_EQ(committed, WeightsFileText(builtIn, TrainedWeightsSource));
    const WeightsFile read = ReadWeightsFile(committed);
    EXPECT_EQ(read.Weights, builtIn);
    EXPECT_EQ(read.Source, TrainedWeightsSource);
}

// Self-play, extraction, fit and writing depend on nothing but their
// settings: the same run writes the same file, byte for byte.
TEST(TuneWeightsFile, SmallPipelineRunIsDeterministic) {
    InitPieceKeys();
    const std::string text = PipelineWeightsFile();
    EXPECT_EQ(PipelineWeightsFile(), text);
    EXPECT_NE(text.find("\nsource a small run\n"), std::string::npos);
}

// A few weights of each kind, the extremes the evaluation's tables hold
// among them, written and read back: one line a weight, the mirrors left to
// the reader.
TEST(TuneWeightsFile, WriterAndReaderRoundTrip) {
    std::vector<std::int16_t> weights(TrainedFeatureCount, 0);
    weights[Men1] = 95;
    weights[Kings1 + 5] = 32767;
    weights[SideToMoveEg] = -32767;
    const int low = OriginalPatternAt(PatternBase);
    const int high = OriginalPatternAt(PatternBase + 4 * PatternStates + 100);
    weights[low] = 127;
    weights[MirrorPatternFeature(low)] = -127;
    weights[high] = -3;
    weights[MirrorPatternFeature(high)] = 3;
    const std::string source = "a set; \"quoted\" \\ kept";

    const std::string text = WeightsFileText(weights, source);
    EXPECT_NE(text.find("\nsource " + source + "\n"), std::string::npos);
    EXPECT_NE(text.find("\n" + std::to_string(low) + " 127\n"), std::string::npos);
    EXPECT_EQ(text.find("\n" + std::to_string(MirrorPatternFeature(low)) + " "), std::string::npos);
    int weightLines = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        weightLines += !line.empty() && std::isdigit(static_cast<unsigned char>(line[0]));
    EXPECT_EQ(weightLines, 5);

    const WeightsFile read = ReadWeightsFile(text);
    EXPECT_EQ(read.Weights, weights);
    EXPECT_EQ(read.Source, source);
    // Another system's line ends read alike.
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(ReadWeightsFile(crlf).Weights, weights);
}

// What the build would refuse, the reader refuses too, naming the line.
TEST(TuneWeightsFile, ReaderRefusesWhatTheBuildRefuses) {
    const int pattern = OriginalPatternAt(PatternBase);
    const int mirror = MirrorPatternFeature(pattern);
    int self = PatternBase;
    while (MirrorPatternFeature(self) != self) ++self;
    const std::string p = std::to_string(pattern);
    const struct {
        std::string Lines;  // after the source line
        std::string Fault;
    } cases[] = {
        {"7 95 1\n", "line 2: neither a weight"},
        {"07 95\n", "line 2: neither a weight"},  // octal to the build's C++
        {"+7 95\n", "line 2: neither a weight"},
        {"-7 95\n", "line 2: neither a weight"},
        {"7  95\n", "line 2: neither a weight"},
        {"men 95\n", "line 2: neither a weight"},
        {std::to_string(TrainedFeatureCount) + " 5\n", "line 2: place 59080 is no feature's"},
        {"7 0\n", "line 2: a weight of 0"},
        {"# c\n7 1\n7 1\n", "line 4: place 7 listed twice"},
        {"7 32768\n", "line 2: a weight beyond 16 bits"},
        {p + " 128\n", "line 2: a pattern weight beyond a byte"},
        {std::to_string(mirror) + " 5\n", "line 2: a mirrored pattern"},
        {std::to_string(self) + " 5\n", "line 2: a pattern that is its own mirror"},
        {"source again\n", "line 2: a second source line"},
    };
    for (const auto& [lines, fault] : cases) {
        try {
            ReadWeightsFile("source s\n" + lines);
            ADD_FAILURE() << lines << "was read";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(fault), std::string::npos) << lines << error.what();
        }
    }
    EXPECT_THROW(ReadWeightsFile("7 95\n"), std::invalid_argument);  // no source line
}

// Weights the file cannot hold are refused, not written wrong.
TEST(TuneWeightsFile, WriterRefusesWeightsTheFileCannotHold) {
    std::vector<std::int16_t> weights(TrainedFeatureCount, 0);
    const int pattern = OriginalPatternAt(PatternBase);
    weights[pattern] = 5;  // its mirror left at 0
    EXPECT_THROW(WeightsFileText(weights, "s"), std::invalid_argument);
    weights[pattern] = 128;
    weights[MirrorPatternFeature(pattern)] = -128;
    EXPECT_THROW(WeightsFileText(weights, "s"), std::invalid_argument);
    EXPECT_THROW(WeightsFileText(std::vector<std::int16_t>(TrainedFeatureCount, 0), "two\nlines"),
                 std::invalid_argument);
    EXPECT_THROW(WeightsFileText(std::vector<std::int16_t>(10, 0), "s"), std::invalid_argument);
}

TEST(TuneWeightsFile, MirroredPatternsGetOppositeWeights) {
    std::vector<double> fitted(TrainedFeatureCount, 0.0);
    std::mt19937 random(3);
    for (double& w : fitted) w = std::uniform_real_distribution<double>(-50, 50)(random);
    const std::vector<std::int16_t> weights = RoundWeights(fitted);
    EXPECT_EQ(weights[Men1], static_cast<std::int16_t>(std::nearbyint(fitted[Men1] * WeightUnit)));
    // Fitted weights of up to 200 units: the patterns' stay within the
    // evaluation's byte, the dense ones as fitted.
    for (int place = PatternBase; place < TrainedFeatureCount; ++place) {
        const int mirror = MirrorPatternFeature(place);
        ASSERT_EQ(weights[mirror], -weights[place]);
        ASSERT_LE(std::abs(weights[place]), 127) << place;
        if (mirror == place) {
            ASSERT_EQ(weights[place], 0);
        }
    }
}

// Positions labelled with the probabilities a known set of weights gives:
// the fit must find those weights again, and the scale from a known K.
TEST(TuneFit, RecoversKnownWeightsAndScale) {
    const double k = 0.01;
    const std::vector<std::pair<int, double>> truth = {
        {Men1 + 2, 90}, {Kings1 + 4, 250}, {TempoMg, 4}, {GuardEg, -12}, {PatternBase + 1234, 30}};
    FitData data;
    std::mt19937 random(11);
    for (int n = 0; n < 4000; ++n) {
        double score = 0;
        for (const auto& [place, weight] : truth) {
            const int count = std::uniform_int_distribution<int>(-3, 3)(random);
            if (count == 0) continue;
            data.Places.push_back(place);
            data.Values.push_back(static_cast<float>(count));
            score += weight * count;
        }
        data.Offsets.push_back(static_cast<std::uint32_t>(data.Places.size()));
        data.Results.push_back(static_cast<float>(1 / (1 + std::exp(-k * score))));
        data.ClassicScores.push_back(static_cast<float>(score));
    }
    EXPECT_NEAR(FitScale(data), k, k * 0.02);

    FitSetup setup;
    setup.K = k;
    setup.Epochs = 3000;
    setup.LearningRate = 2;
    setup.PatternL2 = 0;
    setup.ValidationEvery = 0;
    setup.ClassicUnits = false;
    setup.Start.assign(TrainedFeatureCount, 0.0);
    FitReport report;
    const std::vector<double> weights = FitWeights(data, setup, report, nullptr);
    for (const auto& [place, weight] : truth)
        EXPECT_NEAR(weights[place], weight, 0.03 * std::abs(weight) + 0.5) << place;
    EXPECT_LT(report.TrainError, 1e-5);
}

TEST(TuneFit, UnknownGroupIsRefused) {
    FitData data;
    AddToFitData(data, {InitialPosition, GameEnd::Draw});
    FitSetup setup;
    setup.Without = {"nonsense"};
    FitReport report;
    EXPECT_THROW(FitWeights(data, setup, report, nullptr), std::invalid_argument);
}

// A run stopped while writing leaves a cut-off line; taken up again, it
// drops that line, keeps the finished games and plays only the missing ones.
TEST(TuneSelfPlay, StoppedRunIsTakenUpWhereItStopped) {
    InitPieceKeys();
    const std::string path = testing::TempDir() + "korvel_selfplay_" + std::to_string(::getpid()) + ".txt";
    std::remove(path.c_str());
    SelfPlaySetup setup = SmallSetup();
    setup.Games = 2;
    EXPECT_EQ(RunSelfPlay(setup, Openings, path, nullptr), 0);
    const std::vector<std::string> firstRun = Lines(path);
    ASSERT_EQ(firstRun.size(), 2u);
    {
        std::ofstream cut(path, std::ios::binary | std::ios::app);
        cut << "game 2 bbbb";
    }
    setup.Games = 3;
    EXPECT_EQ(RunSelfPlay(setup, Openings, path, nullptr), 2);
    const std::vector<std::string> lines = Lines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], firstRun[0]);
    EXPECT_EQ(lines[1], firstRun[1]);
    SelfPlayGame game;
    ASSERT_TRUE(ReadGameLine(lines[2], game));
    EXPECT_EQ(GameLine(game), GameLine(PlaySelfPlayGame(setup, Openings, 2)));
    std::remove(path.c_str());
}

// Extraction keeps only positions after the random plies where neither side
// can capture, each with its game's result.
TEST(TuneExtract, KeepsQuietPositionsAfterTheOpening) {
    InitPieceKeys();
    const SelfPlayGame game = PlaySelfPlayGame(SmallSetup(), Openings, 1);
    const std::vector<LabelledPosition> positions = QuietPositions(game, 2);
    ASSERT_FALSE(positions.empty());
    const auto moves = std::make_unique<MoveStack>();
    for (const LabelledPosition& labelled : positions) {
        Position position;
        SetPosition(position, labelled.Position);
        EXPECT_TRUE(IsQuiet(position, *moves)) << labelled.Position;
        EXPECT_EQ(labelled.End, game.End);
        LabelledPosition read;
        ASSERT_TRUE(ReadPositionLine(PositionLine(labelled), read));
        EXPECT_EQ(read.Position, labelled.Position);
    }
    EXPECT_LE(positions.size(), game.MoveIndices.size() - game.RandomPlies - 2);
}

// A game keeps the score of each of its moves, which its line carries and
// gives back; a line whose scores do not match its moves is no game.
TEST(TuneSelfPlay, GameLineCarriesTheMovesScores) {
    InitPieceKeys();
    const SelfPlayGame game = PlaySelfPlayGame(SmallSetup(), Openings, 1);
    ASSERT_EQ(game.Scores.size(), game.MoveIndices.size());
    for (int ply = 0; ply < game.RandomPlies; ++ply) EXPECT_EQ(game.Scores[ply], match::NoMoveScore);
    SelfPlayGame read;
    ASSERT_TRUE(ReadGameLine(GameLine(game), read));
    EXPECT_EQ(read.Scores, game.Scores);
    EXPECT_EQ(read.MoveIndices, game.MoveIndices);

    // A line of the older form, without scores, is still a game.
    SelfPlayGame plain = game;
    plain.Scores.clear();
    ASSERT_TRUE(ReadGameLine(GameLine(plain), read));
    EXPECT_TRUE(read.Scores.empty());

    const std::string line = GameLine(game);
    for (const std::string& broken : {line + " 12", line.substr(0, line.rfind(' ')), line + " scores 5",
                                      line.substr(0, line.find(" scores")) + " scores x"})
        EXPECT_FALSE(ReadGameLine(broken, read)) << broken;
}

// The network's data: the positions the side to move cannot capture in,
// after the random plies, each with the score its search gave.
TEST(TuneExtract, ScoredPositionsAreTheSearchedOnesWithoutCapture) {
    InitPieceKeys();
    const SelfPlayGame game = PlaySelfPlayGame(SmallSetup(), Openings, 1);
    const std::vector<ScoredPosition> positions = ScoredPositions(game, 0);
    ASSERT_FALSE(positions.empty());
    const auto moves = std::make_unique<MoveStack>();
    std::size_t found = 0;
    Position position;
    SetPosition(position, game.Start);
    for (std::size_t ply = 0; ply < game.MoveIndices.size() && found < positions.size(); ++ply) {
        if (PositionToString(position) == positions[found].Position) {
            EXPECT_GE(static_cast<int>(ply), game.RandomPlies);
            EXPECT_EQ(positions[found].Score, game.Scores[ply]);
            EXPECT_EQ(positions[found].End, game.End);
            Position probe = position;
            GenerateCaptures(probe, *moves, 0);
            EXPECT_EQ(moves->MoveListEnd[0], 0) << positions[found].Position;
            ++found;
        }
        GenerateLegal(position, *moves, 0);
        MakeMove(position, moves->MoveList[game.MoveIndices[ply]]);
    }
    EXPECT_EQ(found, positions.size());
    EXPECT_EQ(ScoredPositionLine(positions[0]).substr(0, 34), positions[0].Position + " ");

    SelfPlayGame unscored = game;
    unscored.Scores.clear();
    EXPECT_TRUE(ScoredPositions(unscored, 0).empty());
}

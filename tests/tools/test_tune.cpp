// The trained evaluation's pipeline: self-play that can be taken up again,
// a fit that finds what is there to find, and a header that is exactly what
// the pipeline writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/eval_features.h"
#include "engine/eval_weights.h"
#include "engine/keys.h"
#include "engine/position.h"
#include "tune/extract.h"
#include "tune/fit.h"
#include "tune/selfplay.h"
#include "tune/weights_header.h"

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

// The header a small run of the whole pipeline writes.
std::string PipelineHeader() {
    FitData data;
    for (int number = 0; number < 3; ++number)
        for (const LabelledPosition& position : QuietPositions(PlaySelfPlayGame(SmallSetup(), Openings, number), 0))
            AddToFitData(data, position);
    FitSetup setup;
    setup.Epochs = 40;
    FitReport report;
    return WeightsHeaderText(RoundWeights(FitWeights(data, setup, report, nullptr)), "a small run");
}

}  // namespace

// The committed header must be the writer's own text for its weights: a
// weight edited by hand, or a header from another version of the writer,
// shows here.
TEST(TuneHeader, CommittedHeaderIsWhatTheWriterWrites) {
    const std::vector<std::int16_t> weights(TrainedWeights, TrainedWeights + TrainedFeatureCount);
    EXPECT_EQ(ReadText(KORVEL_WEIGHTS_HEADER), WeightsHeaderText(weights, TrainedWeightsSource));
}

// Self-play, extraction, fit and writing depend on nothing but their
// settings: the same run writes the same header, byte for byte.
TEST(TuneHeader, SmallPipelineRunIsDeterministic) {
    InitPieceKeys();
    const std::string header = PipelineHeader();
    EXPECT_EQ(PipelineHeader(), header);
    EXPECT_NE(header.find("constexpr std::int16_t TrainedWeights[TrainedFeatureCount]"), std::string::npos);
}

TEST(TuneHeader, MirroredPatternsGetOppositeWeights) {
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
    for (const auto& [place, weight] : truth) EXPECT_NEAR(weights[place], weight, 0.03 * std::abs(weight) + 0.5) << place;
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

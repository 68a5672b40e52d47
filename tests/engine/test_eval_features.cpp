// The trained evaluation: its features and its score are one description
// read two ways, and Black is White turned half round.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board_helpers.h"
#include "engine/eval.h"
#include "engine/eval_features.h"
#include "engine/generator.h"
#include "engine/move.h"
#include "engine/position.h"
#include "engine/trained_weights.h"

using namespace korvel;
using namespace korvel::test;

namespace {

// Positions of both kinds: random placements (kings, odd material) and
// positions of random games (men in their usual structures).
std::vector<std::string> SamplePositions() {
    std::vector<std::string> positions;
    std::mt19937 random(16);
    for (int i = 0; i < 1500; ++i) positions.push_back(RandomPosition(random));
    const auto stack = std::make_unique<MoveStack>();
    MoveStack& moves = *stack;
    for (int game = 0; game < 60; ++game) {
        Position position;
        SetStartPosition(position);
        for (int ply = 0; ply < 120; ++ply) {
            GenerateLegal(position, moves, 0);
            if (moves.MoveListEnd[0] == 0) break;
            MakeMove(position, moves.MoveList[1 + random() % moves.MoveListEnd[0]]);
            positions.push_back(PositionToString(position));
        }
    }
    return positions;
}

std::int32_t WeightedSum(const FeatureList& features) {
    std::int64_t sum = 0;
    for (int i = 0; i < features.Count; ++i) sum += std::int64_t{TrainedWeight(features.Index[i])} * features.Value[i];
    const std::int64_t score = sum / FeatureDivisor;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(score, -8000, 8000));
}

std::map<int, int> AsMap(const FeatureList& features) {
    std::map<int, int> map;
    for (int i = 0; i < features.Count; ++i) map[features.Index[i]] += features.Value[i];
    return map;
}

}  // namespace

// A feature the evaluation weighs but the extraction leaves out (or the
// reverse) would make the fit tune a different function from the one the
// search plays with.
TEST(TrainedEvaluation, ScoreIsTheWeightsTimesTheFeatures) {
    for (const std::string& text : SamplePositions()) {
        Position position;
        SetPosition(position, text);
        FeatureList features;
        const bool weighed = ExtractFeatures(position, features);
        const std::int32_t score = EvaluateTrained(position);
        if (weighed) {
            ASSERT_EQ(score, WeightedSum(features)) << text;
        } else {
            ASSERT_EQ(features.Count, 0) << text;
            ASSERT_TRUE(score == 0 || score == WinScore || score == -WinScore) << text;
        }
    }
}

// Black's features are White's turned half round: the mirrored position has
// the same features for its side to move, each pattern in its mirrored place
// with the opposite sign, and so the same score whatever the weights.
TEST(TrainedEvaluation, MirroredPositionHasMirroredFeaturesAndTheSameScore) {
    for (const std::string& text : SamplePositions()) {
        Position position, mirror;
        SetPosition(position, text);
        SetPosition(mirror, Mirrored(text));
        FeatureList features, mirrored;
        ASSERT_EQ(ExtractFeatures(position, features), ExtractFeatures(mirror, mirrored)) << text;
        std::map<int, int> expected;
        for (const auto& [place, value] : AsMap(features)) {
            if (place < PatternBase)
                expected[place] += value;
            else
                expected[MirrorPatternFeature(place)] -= value;
        }
        ASSERT_EQ(AsMap(mirrored), expected) << text;
        ASSERT_EQ(EvaluateTrained(mirror), EvaluateTrained(position)) << text;
    }
}

TEST(TrainedEvaluation, PatternMirrorIsAnInvolutionAndTheWeightsRespectIt) {
    int selfMirrored = 0;
    for (int place = PatternBase; place < TrainedFeatureCount; ++place) {
        const int mirror = MirrorPatternFeature(place);
        ASSERT_GE(mirror, PatternBase);
        ASSERT_LT(mirror, TrainedFeatureCount);
        ASSERT_EQ(MirrorPatternFeature(mirror), place);
        ASSERT_EQ(TrainedWeight(mirror), -TrainedWeight(place)) << place;
        selfMirrored += mirror == place;
    }
    // Only the central region maps onto itself; 3^4 of its states are their
    // own mirror (squares j and 7-j hold swapped colours).
    EXPECT_EQ(selfMirrored, 81);
}

TEST(TrainedEvaluation, ScoresByRuleWhereTheClassicOneDoes) {
    const struct {
        std::string position;
        std::int32_t score;
    } cases[] = {
        {PositionOf({{"c3", 'w'}}, 'w'), WinScore},
        {PositionOf({{"c3", 'w'}}, 'b'), -WinScore},
        {PositionOf({{"f6", 'B'}}, 'w'), -WinScore},
        {PositionOf({{"a1", 'W'}, {"c1", 'W'}, {"h8", 'B'}}, 'w'), 0},
    };
    for (const auto& c : cases) {
        Position position;
        SetPosition(position, c.position);
        EXPECT_EQ(EvaluateTrained(position), c.score) << c.position;
    }
}

// A king's reach is counted from masks of its four rays; a walk along each
// ray to the first piece or the edge gives the same count.
TEST(TrainedEvaluation, KingsReachTheEmptyCellsUpToTheFirstPieceOrTheEdge) {
    int withKings = 0;
    for (const std::string& text : SamplePositions()) {
        Position position;
        SetPosition(position, text);
        FeatureList features;
        if (!ExtractFeatures(position, features)) continue;
        int reach[2] = {0, 0};
        for (int cell = 0; cell < BoardCells; ++cell) {
            const std::uint8_t piece = position.Board[cell];
            if (!IsPlayableCell(cell) || !(piece & KingBit)) continue;
            for (const int step : {-5, -4, 4, 5})
                for (int to = cell + step; to >= 0 && to < BoardCells && position.Board[to] == Empty; to += step)
                    ++reach[(piece & WhiteBit) ? 0 : 1];
        }
        withKings += reach[0] + reach[1] > 0;
        const int pieces = position.WhiteCount + position.BlackCount;
        const int sign = position.SideToMove == 0 ? 1 : -1;
        ASSERT_EQ(AsMap(features)[KingMobilityMg], sign * (reach[0] - reach[1]) * std::min(pieces, PhaseScale)) << text;
    }
    EXPECT_GT(withKings, 500);
}

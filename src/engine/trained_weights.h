// The trained evaluation's weights in the forms the evaluation reads them.
// They live in a data file, src/engine/generated/trained_weights.txt, that
// korvel-tune writes: the nonzero weights only, and of a pattern and its
// mirror only the first. The build turns that file into trained_weights.cpp
// (cmake/embed_trained_weights.cmake), which fills these tables at compile
// time with ExpandTrainedWeights (engine/trained_weights_expand.h).
#pragma once

#include <cstdint>

#include "engine/eval_features.h"

namespace korvel {

// One line of the data file: a place of engine/eval_features.h and its
// weight in quarter units.
struct StoredWeight {
    std::int32_t Place;
    std::int32_t Weight;
};

struct TrainedWeightTables {
    std::int16_t Dense[DenseFeatureCount];
    // A tapered term's two weights mixed for each phase (the middle-game
    // share 0..PhaseScale), so that the evaluation weighs it with one
    // multiply.
    std::int32_t Tapered[PhaseScale + 1][DenseFeatureCount];
    // A byte each: the evaluation reads nine of them at random places, and
    // half the bytes keep more of them in the first-level cache.
    std::int8_t Pattern[PatternRegions][PatternStates];
};

extern const TrainedWeightTables TrainedWeights;
// How the weights were made: the data file's source line.
extern const char* const TrainedWeightsSource;

// The weight of any place, a pattern's mirror included (for the tools and
// the tests; the evaluation reads the tables).
std::int16_t TrainedWeight(int place);

}  // namespace korvel

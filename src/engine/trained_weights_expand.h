// The data file's weights expanded into the evaluation's tables, at compile
// time in the build's trained_weights.cpp. A file that breaks a rule of the
// format stops the build there, at the call named after the rule.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/eval_features.h"
#include "engine/trained_weights.h"

namespace korvel {

namespace weights_file_rule {
// Never defined, never called: reaching one of them in a constant
// expression is the compiler's error, which names it.
void PlaceOutsideTheFeatures();
void WeightOfZeroListed();
void MirroredPatternListed();
void SelfMirroredPatternListed();
void PlaceListedTwice();
void DenseWeightBeyondSixteenBits();
void PatternWeightBeyondAByte();
}  // namespace weights_file_rule

template <std::size_t Count>
constexpr TrainedWeightTables ExpandTrainedWeights(const StoredWeight (&stored)[Count]) {
    TrainedWeightTables tables{};
    for (const StoredWeight& entry : stored) {
        const int place = entry.Place;
        const int weight = entry.Weight;
        if (place < 0 || place >= TrainedFeatureCount) weights_file_rule::PlaceOutsideTheFeatures();
        if (weight == 0) weights_file_rule::WeightOfZeroListed();
        if (place < PatternBase) {
            if (weight < -32767 || weight > 32767) weights_file_rule::DenseWeightBeyondSixteenBits();
            if (tables.Dense[place] != 0) weights_file_rule::PlaceListedTwice();
            tables.Dense[place] = static_cast<std::int16_t>(weight);
            continue;
        }
        const int mirror = MirrorPatternFeature(place);
        if (mirror == place) weights_file_rule::SelfMirroredPatternListed();
        if (mirror < place) weights_file_rule::MirroredPatternListed();
        if (weight < -127 || weight > 127) weights_file_rule::PatternWeightBeyondAByte();
        std::int8_t& slot =
            tables.Pattern[(place - PatternBase) / PatternStates][(place - PatternBase) % PatternStates];
        if (slot != 0) weights_file_rule::PlaceListedTwice();
        slot = static_cast<std::int8_t>(weight);
        tables.Pattern[(mirror - PatternBase) / PatternStates][(mirror - PatternBase) % PatternStates] =
            static_cast<std::int8_t>(-weight);
    }
    for (int mg = 0; mg <= PhaseScale; ++mg)
        for (int place = 0; place + 1 < DenseFeatureCount; ++place)
            tables.Tapered[mg][place] = tables.Dense[place] * mg + tables.Dense[place + 1] * (PhaseScale - mg);
    return tables;
}

}  // namespace korvel

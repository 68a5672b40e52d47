// The trained evaluation's weights as the C++ header the build compiles
// (src/engine/eval_weights.h): the fit's weights rounded to the engine's
// quarter units, the patterns' mirrored places filled with their negations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel::tune {

// Weights in the fit's units (a man about 100), one per feature place; a
// pattern's mirrored place is ignored and written as the negation of its
// original, a self-mirrored pattern as 0, so that a position and its mirror
// score alike.
std::vector<std::int16_t> RoundWeights(const std::vector<double>& fitted);

// The header's whole text. `source` is one line saying how the weights were
// made; it is kept in the header as TrainedWeightsSource.
std::string WeightsHeaderText(const std::vector<std::int16_t>& weights, const std::string& source);

// Writes the text through a temporary file and a rename, so that an
// interrupted run never leaves a broken header behind. Throws on failure.
void WriteWeightsHeader(const std::string& path, const std::string& text);

}  // namespace korvel::tune

// The trained evaluation's weights as the data file the build embeds
// (src/engine/generated/trained_weights.txt): the fit's weights rounded to
// the engine's quarter units, one nonzero weight a line, a pattern's mirror
// left out (it weighs the negation). The build reads the same lines with
// cmake/embed_trained_weights.cmake.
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

// The file's whole text. `source` is one line saying how the weights were
// made; the program keeps it as TrainedWeightsSource. Throws
// std::invalid_argument for weights the file cannot hold: the wrong count, a
// pattern whose mirror is not its negation, a pattern beyond a byte, or a
// source of more than one line.
std::string WeightsFileText(const std::vector<std::int16_t>& weights, const std::string& source);

struct WeightsFile {
    std::vector<std::int16_t> Weights;  // every place, the mirrors filled in
    std::string Source;
};

// The file's text read back. Throws std::invalid_argument naming the line
// of anything the build would refuse.
WeightsFile ReadWeightsFile(const std::string& text);

// Writes the text through a temporary file and a rename, so that an
// interrupted run never leaves a broken file behind. Throws on failure.
void WriteWeightsFile(const std::string& path, const std::string& text);

}  // namespace korvel::tune

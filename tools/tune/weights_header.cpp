#include "tune/weights_header.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "engine/eval_features.h"

namespace korvel::tune {

namespace {

constexpr int NumbersPerLine = 16;

const char* GroupAt(int place) {
    for (const FeatureGroup& group : TrainedFeatureGroups)
        if (group.First == place) return group.Name;
    return nullptr;
}

std::int16_t ToUnits(double weight) {
    double units = std::nearbyint(weight * WeightUnit);
    if (units > 32767) units = 32767;
    if (units < -32767) units = -32767;
    return static_cast<std::int16_t>(units);
}

// The evaluation reads the pattern weights from a table of bytes
// (engine/eval_features.cpp). A fit with little shrinkage leaves the odd one
// just beyond a byte: it is kept at the byte's end rather than the table
// widened for it.
std::int16_t ToPatternUnits(double weight) {
    const std::int16_t units = ToUnits(weight);
    return units > 127 ? 127 : units < -127 ? -127 : units;
}

}  // namespace

std::vector<std::int16_t> RoundWeights(const std::vector<double>& fitted) {
    if (fitted.size() != static_cast<std::size_t>(TrainedFeatureCount))
        throw std::invalid_argument("the weights do not match the features");
    std::vector<std::int16_t> weights(TrainedFeatureCount, 0);
    for (int i = 0; i < PatternBase; ++i) weights[i] = ToUnits(fitted[i]);
    for (int i = PatternBase; i < TrainedFeatureCount; ++i) {
        const int mirror = MirrorPatternFeature(i);
        if (mirror == i) continue;
        if (i < mirror) {
            weights[i] = ToPatternUnits(fitted[i]);
            weights[mirror] = static_cast<std::int16_t>(-weights[i]);
        }
    }
    return weights;
}

std::string WeightsHeaderText(const std::vector<std::int16_t>& weights, const std::string& source) {
    if (weights.size() != static_cast<std::size_t>(TrainedFeatureCount))
        throw std::invalid_argument("the weights do not match the features");
    std::string text =
        "// Made by korvel-tune (tools/tune/tune.sh): the trained evaluation's\n"
        "// weights in quarter units, in the places of engine/eval_features.h.\n"
        "// Do not edit by hand; run the pipeline again instead.\n"
        "#pragma once\n"
        "\n"
        "#include <cstdint>\n"
        "\n"
        "#include \"engine/eval_features.h\"\n"
        "\n"
        "namespace korvel {\n"
        "\n"
        "constexpr const char* TrainedWeightsSource =\n"
        "    \"" +
        source +
        "\";\n"
        "\n"
        "constexpr std::int16_t TrainedWeights[TrainedFeatureCount] = {\n";
    int onLine = 0;
    char number[16];
    for (int i = 0; i < TrainedFeatureCount; ++i) {
        const bool regionStart = i >= PatternBase && (i - PatternBase) % PatternStates == 0;
        const char* group = GroupAt(i);
        if (group || regionStart) {
            if (onLine) text += "\n";
            onLine = 0;
            if (regionStart)
                text += "    // region " + std::to_string((i - PatternBase) / PatternStates) + "\n";
            else
                text += std::string("    // ") + group + "\n";
        }
        std::snprintf(number, sizeof number, "%d,", weights[i]);
        text += onLine == 0 ? "    " : " ";
        text += number;
        if (++onLine == NumbersPerLine) {
            text += "\n";
            onLine = 0;
        }
    }
    if (onLine) text += "\n";
    text += "};\n\n}  // namespace korvel\n";
    return text;
}

void WriteWeightsHeader(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) throw std::runtime_error(temporary + ": cannot be written");
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) throw std::runtime_error(path + ": cannot be replaced");
}

}  // namespace korvel::tune

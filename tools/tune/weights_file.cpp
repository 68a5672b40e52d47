#include "tune/weights_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/eval_features.h"

namespace korvel::tune {

namespace {

constexpr const char* Preamble =
    "# The trained evaluation's weights, made by korvel-tune (tools/tune/tune.sh):\n"
    "# do not edit by hand, run the pipeline again instead. One weight a line: its\n"
    "# place in engine/eval_features.h and its value in quarter units. A place not\n"
    "# listed weighs nothing; a pattern's mirror is never listed and weighs the\n"
    "# negation of its original.\n";

const char* GroupAt(int place) {
    for (const FeatureGroup& group : TrainedFeatureGroups)
        if (group.First == place && place < PatternBase) return group.Name;
    return nullptr;
}

std::int16_t ToUnits(double weight) {
    double units = std::nearbyint(weight * WeightUnit);
    if (units > 32767) units = 32767;
    if (units < -32767) units = -32767;
    return static_cast<std::int16_t>(units);
}

// The evaluation reads the pattern weights from a table of bytes
// (engine/trained_weights.h). A fit with little shrinkage leaves the odd one
// just beyond a byte: it is kept at the byte's end rather than the table
// widened for it.
std::int16_t ToPatternUnits(double weight) {
    const std::int16_t units = ToUnits(weight);
    return units > 127 ? 127 : units < -127 ? -127 : units;
}

[[noreturn]] void Refuse(int line, const std::string& what) {
    throw std::invalid_argument("weights file, line " + std::to_string(line) + ": " + what);
}

bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    // Only the number's own spelling: no sign of +, no leading zero (which
    // the build's C++ would read as octal).
    return error == std::errc() && next == end && text == std::to_string(value);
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

std::string WeightsFileText(const std::vector<std::int16_t>& weights, const std::string& source) {
    if (weights.size() != static_cast<std::size_t>(TrainedFeatureCount))
        throw std::invalid_argument("the weights do not match the features");
    if (source.find_first_of("\r\n") != std::string::npos)
        throw std::invalid_argument("the weights' source must be one line");
    std::string text = Preamble;
    text += "source " + source + "\n";
    for (int place = 0; place < TrainedFeatureCount; ++place) {
        if (const char* group = GroupAt(place)) text += std::string("# ") + group + "\n";
        if (place >= PatternBase && (place - PatternBase) % PatternStates == 0)
            text += "# region " + std::to_string((place - PatternBase) / PatternStates) + "\n";
        const int weight = weights[place];
        if (place >= PatternBase) {
            const int mirror = MirrorPatternFeature(place);
            if (weights[mirror] != -weight)
                throw std::invalid_argument("pattern " + std::to_string(place) +
                                            " weighs not the negation of its mirror");
            if (weight < -127 || weight > 127)
                throw std::invalid_argument("pattern " + std::to_string(place) + " weighs more than a byte holds");
            if (mirror <= place) continue;
        }
        if (weight != 0) text += std::to_string(place) + " " + std::to_string(weight) + "\n";
    }
    return text;
}

WeightsFile ReadWeightsFile(const std::string& text) {
    WeightsFile file;
    file.Weights.assign(TrainedFeatureCount, 0);
    std::vector<bool> listed(TrainedFeatureCount, false);
    bool sourceSeen = false;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("source ", 0) == 0) {
            if (sourceSeen) Refuse(number, "a second source line");
            sourceSeen = true;
            file.Source = line.substr(7);
            continue;
        }
        const std::size_t space = line.find(' ');
        int place = 0, weight = 0;
        if (space == std::string::npos || !ParseInt(line.substr(0, space), place) ||
            !ParseInt(line.substr(space + 1), weight) || place < 0)
            Refuse(number, "neither a weight (PLACE WEIGHT) nor a source line");
        if (place >= TrainedFeatureCount) Refuse(number, "place " + std::to_string(place) + " is no feature's");
        if (weight == 0) Refuse(number, "a weight of 0 is left out, not listed");
        if (listed[place]) Refuse(number, "place " + std::to_string(place) + " listed twice");
        listed[place] = true;
        if (place < PatternBase) {
            if (weight < -32767 || weight > 32767) Refuse(number, "a weight beyond 16 bits");
            file.Weights[place] = static_cast<std::int16_t>(weight);
            continue;
        }
        const int mirror = MirrorPatternFeature(place);
        if (mirror == place) Refuse(number, "a pattern that is its own mirror weighs nothing");
        if (mirror < place) Refuse(number, "a mirrored pattern: its original is listed instead");
        if (weight < -127 || weight > 127) Refuse(number, "a pattern weight beyond a byte");
        file.Weights[place] = static_cast<std::int16_t>(weight);
        file.Weights[mirror] = static_cast<std::int16_t>(-weight);
    }
    if (!sourceSeen) throw std::invalid_argument("weights file: no source line");
    return file;
}

void WriteWeightsFile(const std::string& path, const std::string& text) {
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

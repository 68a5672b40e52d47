// The Texel fit: the trained evaluation's weights chosen so that
// sigmoid(K * eval) predicts the games' results, by the least mean squared
// error. K is fitted first, with the classic evaluation, so that the fitted
// weights keep the classic units (a man about 100) and the search's margins
// keep their meaning. Every weight moves at once (Adam over the full data
// set): the evaluation is linear in its weights.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tune/extract.h"

namespace korvel::tune {

// The data in the fit's own form: per position its features over the
// fitted weights (a pattern and its mirror share one weight, of opposite
// signs), its result for the side to move (1, 0.5 or 0) and the classic
// score. Positions the evaluation scores by rule are left out.
struct FitData {
    std::vector<std::uint32_t> Offsets{0};  // features of position n: Offsets[n] .. Offsets[n+1]
    std::vector<std::int32_t> Places;
    std::vector<float> Values;  // counts times phase share, divided by PhaseScale
    std::vector<float> Results;
    std::vector<float> ClassicScores;
    int Size() const { return static_cast<int>(Results.size()); }
};

void AddToFitData(FitData& data, const LabelledPosition& position);

struct FitSetup {
    int Epochs = 1500;
    double LearningRate = 3.0;
    double PatternL2 = 1e-7;           // pulls rarely seen patterns toward 0
    double K = 0;                      // 0: fitted on the classic evaluation
    int ValidationEvery = 10;          // every n-th run of 512 positions is held out; 0: none
    std::vector<std::string> Without;  // groups kept at 0 (TrainedFeatureGroups' names)
    // Scale the fitted weights, and K inversely, so that the scores follow
    // the classic evaluation's on the data (least squares): the same
    // predictions in the classic units, so that the search's margins keep
    // their meaning.
    bool ClassicUnits = true;
    // Starting weights in the fit's units; empty: the classic material and
    // tempo, the rest 0.
    std::vector<double> Start;
};

struct FitReport {
    double K = 0;
    int Train = 0, Validation = 0;
    double ClassicTrainError = 0, ClassicValidationError = 0;
    double TrainError = 0, ValidationError = 0;
    double Scale = 1;  // what the weights were multiplied by at the end
};

// The K that fits the classic evaluation best.
double FitScale(const FitData& data);

// The mean squared error of sigmoid(K * score) on the positions n with
// held(n) == heldOut; weights in the fit's units.
double FitError(const FitData& data, const std::vector<double>& weights, double k, int validationEvery, bool heldOut);

// Fits the weights; progress(epoch, train error, validation error) is called
// every 50 epochs and at the end.
std::vector<double> FitWeights(const FitData& data, const FitSetup& setup, FitReport& report,
                               const std::function<void(int, double, double)>& progress);

}  // namespace korvel::tune

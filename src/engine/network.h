// The network evaluation: a small neural network over the pieces on the
// squares, whose first layer's sums are kept up to date move by move.
//
// Inputs: 4 kinds (own man, own king, other man, other king) x 32 squares,
// seen from each side in turn (Black's view is the board turned half round),
// so the same first layer serves both sides. Each side's view sums to an
// accumulator of NetworkHidden int16 values; the side to move's and the
// other's, clipped to 0..127, are the next layer's 2 x NetworkHidden bytes.
// Two int8 layers with int32 sums follow (each clipped to 0..127 after a
// shift by NetworkWeightShift), then one output scaled to the evaluation's
// units (a man about 100). The layers run with AVX2 where the processor has
// it and in plain C++ otherwise, chosen once at run time; both give the same
// integers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/pieces_and_moves.h"
#include "engine/position.h"

namespace korvel {

constexpr int NetworkInputs = 4 * 32;
constexpr int NetworkHidden = 128;  // the first layer, for each side's view
constexpr int NetworkLayer2 = 16;
constexpr int NetworkLayer3 = 32;
// The activations' 1.0 is 127; the int8 layers' weights are in 64ths.
constexpr int NetworkActivationOne = 127;
constexpr int NetworkWeightShift = 6;

struct NetworkWeights {
    alignas(64) std::int16_t Input[NetworkInputs][NetworkHidden];
    alignas(64) std::int16_t InputBias[NetworkHidden];
    alignas(64) std::int8_t Layer2[NetworkLayer2][2 * NetworkHidden];
    alignas(64) std::int32_t Layer2Bias[NetworkLayer2];
    alignas(64) std::int8_t Layer3[NetworkLayer3][NetworkLayer2];
    alignas(64) std::int32_t Layer3Bias[NetworkLayer3];
    alignas(64) std::int16_t Output[NetworkLayer3];
    std::int32_t OutputBias;
    // The evaluation's units per 127 * 64 of the output's sum.
    std::int32_t OutputScale;
};

// The network built in (src/engine/generated/network.bin, made by
// tools/network), read once on first use.
const NetworkWeights& BuiltInNetwork();
// That file's FNV-1a hash and the description its maker wrote into it.
std::uint64_t BuiltInNetworkHash();
const std::string& BuiltInNetworkSource();

// Reads a network file; false, with the reason in problem, for one that is
// not one of this shape. The file's layout: "KORVNET1", then NetworkInputs,
// NetworkHidden, NetworkLayer2, NetworkLayer3 as uint32, OutputScale as
// int32, the description's length (uint32) and its bytes, then the weights
// in the order of NetworkWeights, little-endian, without padding.
bool ReadNetwork(const unsigned char* bytes, std::size_t size, NetworkWeights& weights, std::string& source,
                 std::string& problem);

// Each side's view of the first layer's sums: [0] White's, [1] Black's.
struct NetworkAccumulator {
    alignas(32) std::int16_t Sums[2][NetworkHidden];
};

// The sums from scratch.
void RefreshAccumulator(const NetworkWeights& net, const Position& position, NetworkAccumulator& accumulator);

// after := before with the move played: the piece `moved` (its code
// before the move, which tells its colour) moved by m.
void UpdateAccumulator(const NetworkWeights& net, const NetworkAccumulator& before, NetworkAccumulator& after,
                       std::uint8_t moved, const Move& m);

// The network's score for the side to move, from the position's
// accumulator; never beyond NetworkScoreLimit. The rules' scores (a side
// without pieces, kings alone) are the caller's.
std::int32_t NetworkScore(const NetworkWeights& net, const NetworkAccumulator& accumulator, int sideToMove);
constexpr std::int32_t NetworkScoreLimit = 8000;

// The layers in plain C++ and with AVX2 (nullptr where the processor lacks
// it), for a test that they agree; NetworkScore uses the faster.
using NetworkLayers = std::int32_t (*)(const NetworkWeights&, const NetworkAccumulator&, int sideToMove);
std::int32_t NetworkLayersPlain(const NetworkWeights& net, const NetworkAccumulator& accumulator, int sideToMove);
NetworkLayers NetworkLayersAvx2();
const char* NetworkLayersName();
// What a move changes in each side's view: the input it adds (the piece
// where it arrives) and those it removes (where it left, what it took).
struct NetworkChange {
    int Added[2];
    int Removed[2][1 + MaxCaptured];
    int RemovedCount;
};
// after := before with the change's rows of the first layer added and
// removed: in plain C++ and with AVX2 (nullptr where the processor lacks it).
using NetworkInputsKernel = void (*)(const NetworkWeights&, const NetworkAccumulator& before, NetworkAccumulator& after,
                                     const NetworkChange& change);
void ApplyChangePlain(const NetworkWeights& net, const NetworkAccumulator& before, NetworkAccumulator& after,
                      const NetworkChange& change);
// The change of the piece `moved` (its code before the move) moving by m.
NetworkChange ChangeOfMove(std::uint8_t moved, const Move& m);
NetworkInputsKernel NetworkInputsAvx2();
// The output layer's sum in the evaluation's units, within the limit.
std::int32_t NetworkOutput(const NetworkWeights& net, std::int32_t sum);

// The whole evaluation for the side to move, from scratch: the rules'
// scores, or the network's (for the eval command and tests; the search
// keeps its accumulators up to date instead).
std::int32_t EvaluateNetwork(const Position& position);

}  // namespace korvel

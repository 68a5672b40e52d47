#include "engine/network.h"

#include <cstring>
#include <memory>

#include "engine/eval_rules.h"

namespace korvel {

// The build's copy of src/engine/generated/network.bin (cmake/embed_network.cmake).
extern const unsigned char EmbeddedNetworkBytes[];
extern const std::size_t EmbeddedNetworkSize;

namespace {

// The input of each piece code on each cell for each side's view: its kind
// (own man, own king, other man, other king) and its square (b8 first, in
// PlayableCells' order), the board turned half round for Black. -1 where no
// piece stands.
struct InputTable {
    std::int16_t Of[2][8][BoardCells];
};
constexpr InputTable Inputs = [] {
    InputTable table{};
    for (auto& view : table.Of)
        for (auto& code : view)
            for (auto& cell : code) cell = -1;
    for (int square = 0; square < 32; ++square) {
        const int cell = PlayableCells[square];
        for (int view = 0; view < 2; ++view)
            for (const std::uint8_t piece : {WhiteMan, BlackMan, WhiteKing, BlackKing}) {
                const bool own = (piece & (view == 0 ? WhiteBit : BlackBit)) != 0;
                const int kind = (own ? 0 : 2) + ((piece & KingBit) ? 1 : 0);
                table.Of[view][piece][cell] = static_cast<std::int16_t>(kind * 32 + (view == 0 ? square : 31 - square));
            }
    }
    return table;
}();

inline int InputOf(int view, std::uint8_t piece, int cell) { return Inputs.Of[view][piece & 7][cell]; }

inline void AddInput(const NetworkWeights& net, std::int16_t* sums, int input) {
    const std::int16_t* row = net.Input[input];
    for (int i = 0; i < NetworkHidden; ++i) sums[i] = static_cast<std::int16_t>(sums[i] + row[i]);
}

inline void SubtractInput(const NetworkWeights& net, std::int16_t* sums, int input) {
    const std::int16_t* row = net.Input[input];
    for (int i = 0; i < NetworkHidden; ++i) sums[i] = static_cast<std::int16_t>(sums[i] - row[i]);
}

template <typename T>
bool Take(const unsigned char*& at, const unsigned char* end, T* values, std::size_t count) {
    const std::size_t bytes = sizeof(T) * count;
    if (static_cast<std::size_t>(end - at) < bytes) return false;
    // The file is little-endian, as every machine the engine builds for.
    std::memcpy(values, at, bytes);
    at += bytes;
    return true;
}

struct LoadedNetwork {
    NetworkWeights Weights;
    std::string Source;
    std::uint64_t Hash = 0;
};

const LoadedNetwork& Loaded() {
    static const std::unique_ptr<LoadedNetwork> loaded = [] {
        auto network = std::make_unique<LoadedNetwork>();
        std::string problem;
        // The build checked the file's shape; a fault here is a build's fault.
        if (!ReadNetwork(EmbeddedNetworkBytes, EmbeddedNetworkSize, network->Weights, network->Source, problem))
            std::abort();
        std::uint64_t hash = 0xCBF29CE484222325ULL;
        for (std::size_t i = 0; i < EmbeddedNetworkSize; ++i) {
            hash ^= EmbeddedNetworkBytes[i];
            hash *= 0x100000001B3ULL;
        }
        network->Hash = hash;
        return network;
    }();
    return *loaded;
}

inline std::uint8_t Clipped(std::int32_t value) {
    return static_cast<std::uint8_t>(value < 0 ? 0 : value > NetworkActivationOne ? NetworkActivationOne : value);
}

std::int32_t ScaledOutput(const NetworkWeights& net, std::int32_t sum) {
    const std::int64_t score =
        static_cast<std::int64_t>(sum) * net.OutputScale / (NetworkActivationOne << NetworkWeightShift);
    if (score > NetworkScoreLimit) return NetworkScoreLimit;
    if (score < -NetworkScoreLimit) return -NetworkScoreLimit;
    return static_cast<std::int32_t>(score);
}

NetworkInputsKernel ChosenInputs() {
    static const NetworkInputsKernel chosen = [] {
        const NetworkInputsKernel fast = NetworkInputsAvx2();
        return fast ? fast : ApplyChangePlain;
    }();
    return chosen;
}

NetworkLayers ChosenLayers() {
    static const NetworkLayers chosen = [] {
        const NetworkLayers fast = NetworkLayersAvx2();
        return fast ? fast : NetworkLayersPlain;
    }();
    return chosen;
}

}  // namespace

std::int32_t NetworkOutput(const NetworkWeights& net, std::int32_t sum) { return ScaledOutput(net, sum); }

const NetworkWeights& BuiltInNetwork() { return Loaded().Weights; }
std::uint64_t BuiltInNetworkHash() { return Loaded().Hash; }
const std::string& BuiltInNetworkSource() { return Loaded().Source; }

bool ReadNetwork(const unsigned char* bytes, std::size_t size, NetworkWeights& weights, std::string& source,
                 std::string& problem) {
    const unsigned char* at = bytes;
    const unsigned char* const end = bytes + size;
    char magic[8];
    if (!Take(at, end, magic, 8) || std::memcmp(magic, "KORVNET1", 8) != 0) {
        problem = "not a network file (no KORVNET1 at its start)";
        return false;
    }
    std::uint32_t shape[4];
    if (!Take(at, end, shape, 4)) {
        problem = "the file ends within its header";
        return false;
    }
    if (shape[0] != NetworkInputs || shape[1] != NetworkHidden || shape[2] != NetworkLayer2 ||
        shape[3] != NetworkLayer3) {
        problem = "a network of another shape (" + std::to_string(shape[0]) + " " + std::to_string(shape[1]) + " " +
                  std::to_string(shape[2]) + " " + std::to_string(shape[3]) + ")";
        return false;
    }
    std::uint32_t length = 0;
    if (!Take(at, end, &weights.OutputScale, 1) || !Take(at, end, &length, 1) ||
        static_cast<std::size_t>(end - at) < length) {
        problem = "the file ends within its header";
        return false;
    }
    source.assign(reinterpret_cast<const char*>(at), length);
    at += length;
    const bool whole = Take(at, end, &weights.Input[0][0], sizeof weights.Input / sizeof(std::int16_t)) &&
                       Take(at, end, weights.InputBias, NetworkHidden) &&
                       Take(at, end, &weights.Layer2[0][0], sizeof weights.Layer2) &&
                       Take(at, end, weights.Layer2Bias, NetworkLayer2) &&
                       Take(at, end, &weights.Layer3[0][0], sizeof weights.Layer3) &&
                       Take(at, end, weights.Layer3Bias, NetworkLayer3) &&
                       Take(at, end, weights.Output, NetworkLayer3) && Take(at, end, &weights.OutputBias, 1);
    if (!whole) {
        problem = "the file ends within its weights";
        return false;
    }
    if (at != end) {
        problem = std::to_string(end - at) + " bytes after the weights";
        return false;
    }
    // The int8 layers' weights are read by maddubs with bytes of at most 127:
    // -128 would not be the negation of any weight the trainer wrote.
    for (const auto& row : weights.Layer2)
        for (const std::int8_t w : row)
            if (w == -128) {
                problem = "a weight of -128";
                return false;
            }
    for (const auto& row : weights.Layer3)
        for (const std::int8_t w : row)
            if (w == -128) {
                problem = "a weight of -128";
                return false;
            }
    return true;
}

void RefreshAccumulator(const NetworkWeights& net, const Position& position, NetworkAccumulator& accumulator) {
    for (int view = 0; view < 2; ++view) {
        std::int16_t* sums = accumulator.Sums[view];
        std::memcpy(sums, net.InputBias, sizeof net.InputBias);
        for (const std::uint8_t cell : PlayableCells) {
            const std::uint8_t piece = position.Board[cell];
            if (piece != Empty) AddInput(net, sums, InputOf(view, piece, cell));
        }
    }
}

void ApplyChangePlain(const NetworkWeights& net, const NetworkAccumulator& before, NetworkAccumulator& after,
                      const NetworkChange& change) {
    for (int view = 0; view < 2; ++view) {
        std::int16_t* sums = after.Sums[view];
        std::memcpy(sums, before.Sums[view], sizeof before.Sums[view]);
        AddInput(net, sums, change.Added[view]);
        for (int k = 0; k < change.RemovedCount; ++k) SubtractInput(net, sums, change.Removed[view][k]);
    }
}

NetworkChange ChangeOfMove(std::uint8_t moved, const Move& m) {
    const std::uint8_t arrived = m.Promotes ? static_cast<std::uint8_t>(moved | KingBit) : moved;
    NetworkChange change;
    change.RemovedCount = 1 + m.CaptureCount;
    for (int view = 0; view < 2; ++view) {
        change.Added[view] = InputOf(view, arrived, m.To);
        change.Removed[view][0] = InputOf(view, moved, m.From);
        for (int i = 0; i < m.CaptureCount; ++i)
            change.Removed[view][1 + i] = InputOf(view, m.CapturedPieces[i], m.Captured[i]);
    }
    return change;
}

void UpdateAccumulator(const NetworkWeights& net, const NetworkAccumulator& before, NetworkAccumulator& after,
                       std::uint8_t moved, const Move& m) {
    ChosenInputs()(net, before, after, ChangeOfMove(moved, m));
}

std::int32_t NetworkLayersPlain(const NetworkWeights& net, const NetworkAccumulator& accumulator, int sideToMove) {
    std::uint8_t input[2 * NetworkHidden];
    for (int i = 0; i < NetworkHidden; ++i) {
        input[i] = Clipped(accumulator.Sums[sideToMove][i]);
        input[NetworkHidden + i] = Clipped(accumulator.Sums[sideToMove ^ 1][i]);
    }
    std::uint8_t second[NetworkLayer2];
    for (int j = 0; j < NetworkLayer2; ++j) {
        std::int32_t sum = net.Layer2Bias[j];
        for (int i = 0; i < 2 * NetworkHidden; ++i) sum += input[i] * net.Layer2[j][i];
        second[j] = Clipped(sum >> NetworkWeightShift);
    }
    std::uint8_t third[NetworkLayer3];
    for (int j = 0; j < NetworkLayer3; ++j) {
        std::int32_t sum = net.Layer3Bias[j];
        for (int i = 0; i < NetworkLayer2; ++i) sum += second[i] * net.Layer3[j][i];
        third[j] = Clipped(sum >> NetworkWeightShift);
    }
    std::int32_t sum = net.OutputBias;
    for (int i = 0; i < NetworkLayer3; ++i) sum += third[i] * net.Output[i];
    return ScaledOutput(net, sum);
}

const char* NetworkLayersName() { return ChosenLayers() == NetworkLayersPlain ? "plain C++" : "AVX2"; }

std::int32_t NetworkScore(const NetworkWeights& net, const NetworkAccumulator& accumulator, int sideToMove) {
    return ChosenLayers()(net, accumulator, sideToMove);
}

std::int32_t EvaluateNetwork(const Position& position) {
    std::int32_t score = 0;
    if (ScoreByRule(position, ReadMasks(position), score)) return score;
    const NetworkWeights& net = BuiltInNetwork();
    NetworkAccumulator accumulator;
    RefreshAccumulator(net, position, accumulator);
    return NetworkScore(net, accumulator, position.SideToMove);
}

}  // namespace korvel

// The network's layers with AVX2, compiled for it whatever the build's
// target, and used only where the processor has it.
#include "engine/network.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace korvel {

namespace {

// The sum of the eight int32 lanes.
__attribute__((target("avx2"))) inline std::int32_t Total(__m256i v) {
    const __m128i half = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    const __m128i quarter = _mm_add_epi32(half, _mm_shuffle_epi32(half, 0x4E));
    return _mm_cvtsi128_si32(_mm_add_epi32(quarter, _mm_shuffle_epi32(quarter, 0xB1)));
}

// Sixteen int16 sums clipped to 0..127 and packed with the next sixteen
// into 32 bytes, in order.
__attribute__((target("avx2"))) inline __m256i ClipPack(const std::int16_t* sums) {
    const __m256i low = _mm256_load_si256(reinterpret_cast<const __m256i*>(sums));
    const __m256i high = _mm256_load_si256(reinterpret_cast<const __m256i*>(sums + 16));
    const __m256i one = _mm256_set1_epi16(NetworkActivationOne);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i a = _mm256_min_epi16(_mm256_max_epi16(low, zero), one);
    const __m256i b = _mm256_min_epi16(_mm256_max_epi16(high, zero), one);
    // packus works within each 128-bit lane; the permute puts them in order.
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8);
}

// Dot products of 32 bytes (0..127) with 32 int8 weights: eight int32 sums.
__attribute__((target("avx2"))) inline __m256i Dot(__m256i bytes, const std::int8_t* weights) {
    const __m256i w = _mm256_load_si256(reinterpret_cast<const __m256i*>(weights));
    return _mm256_madd_epi16(_mm256_maddubs_epi16(bytes, w), _mm256_set1_epi16(1));
}

inline std::uint8_t Clipped(std::int32_t value) {
    return static_cast<std::uint8_t>(value < 0 ? 0 : value > NetworkActivationOne ? NetworkActivationOne : value);
}

__attribute__((target("avx2"))) std::int32_t LayersAvx2(const NetworkWeights& net,
                                                        const NetworkAccumulator& accumulator, int sideToMove) {
    constexpr int Blocks = 2 * NetworkHidden / 32;
    __m256i input[Blocks];
    for (int b = 0; b < Blocks / 2; ++b) {
        input[b] = ClipPack(accumulator.Sums[sideToMove] + 32 * b);
        input[Blocks / 2 + b] = ClipPack(accumulator.Sums[sideToMove ^ 1] + 32 * b);
    }
    alignas(32) std::uint8_t second[NetworkLayer2];
    for (int j = 0; j < NetworkLayer2; ++j) {
        __m256i sum = Dot(input[0], net.Layer2[j]);
        for (int b = 1; b < Blocks; ++b) sum = _mm256_add_epi32(sum, Dot(input[b], net.Layer2[j] + 32 * b));
        second[j] = Clipped((net.Layer2Bias[j] + Total(sum)) >> NetworkWeightShift);
    }
    static_assert(NetworkLayer2 == 32, "the third layer reads the second's 32 bytes as one vector");
    const __m256i secondBytes = _mm256_load_si256(reinterpret_cast<const __m256i*>(second));
    std::int32_t out = net.OutputBias;
    for (int j = 0; j < NetworkLayer3; ++j) {
        const std::int32_t third = Clipped((net.Layer3Bias[j] + Total(Dot(secondBytes, net.Layer3[j]))) >> NetworkWeightShift);
        out += third * net.Output[j];
    }
    return NetworkOutput(net, out);
}

}  // namespace

NetworkLayers NetworkLayersAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? LayersAvx2 : nullptr;
}

}  // namespace korvel

#else

namespace korvel {
NetworkLayers NetworkLayersAvx2() { return nullptr; }
}  // namespace korvel

#endif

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

// Four rows' sums of eight int32 lanes each, each row's lanes added up:
// the four totals in order.
__attribute__((target("avx2"))) inline __m128i Totals(__m256i a, __m256i b, __m256i c, __m256i d) {
    const __m256i ab = _mm256_hadd_epi32(a, b);
    const __m256i cd = _mm256_hadd_epi32(c, d);
    const __m256i abcd = _mm256_hadd_epi32(ab, cd);
    return _mm_add_epi32(_mm256_castsi256_si128(abcd), _mm256_extracti128_si256(abcd, 1));
}

// A layer of int8 weights over Blocks * 32 input bytes: its 32 outputs,
// shifted and clipped to 0..127, as 32 bytes in order.
template <int Blocks>
__attribute__((target("avx2"))) inline __m256i Layer(const __m256i* input, const std::int8_t (*weights)[Blocks * 32],
                                                     const std::int32_t* bias) {
    __m128i totals[8];
    for (int group = 0; group < 8; ++group) {
        __m256i sums[4];
        for (int k = 0; k < 4; ++k) {
            const std::int8_t* row = weights[4 * group + k];
            __m256i sum = Dot(input[0], row);
            for (int b = 1; b < Blocks; ++b) sum = _mm256_add_epi32(sum, Dot(input[b], row + 32 * b));
            sums[k] = sum;
        }
        const __m128i withBias = _mm_add_epi32(Totals(sums[0], sums[1], sums[2], sums[3]),
                                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(bias + 4 * group)));
        totals[group] = _mm_srai_epi32(withBias, NetworkWeightShift);
    }
    // int32 -> int16 -> bytes, saturating, then clipped to 127 (packus
    // already clips below at 0).
    const __m128i w0 = _mm_packs_epi32(totals[0], totals[1]);
    const __m128i w1 = _mm_packs_epi32(totals[2], totals[3]);
    const __m128i w2 = _mm_packs_epi32(totals[4], totals[5]);
    const __m128i w3 = _mm_packs_epi32(totals[6], totals[7]);
    const __m128i low = _mm_min_epu8(_mm_packus_epi16(w0, w1), _mm_set1_epi8(NetworkActivationOne));
    const __m128i high = _mm_min_epu8(_mm_packus_epi16(w2, w3), _mm_set1_epi8(NetworkActivationOne));
    return _mm256_set_m128i(high, low);
}

__attribute__((target("avx2"))) std::int32_t LayersAvx2(const NetworkWeights& net,
                                                        const NetworkAccumulator& accumulator, int sideToMove) {
    constexpr int Blocks = 2 * NetworkHidden / 32;
    __m256i input[Blocks];
    for (int b = 0; b < Blocks / 2; ++b) {
        input[b] = ClipPack(accumulator.Sums[sideToMove] + 32 * b);
        input[Blocks / 2 + b] = ClipPack(accumulator.Sums[sideToMove ^ 1] + 32 * b);
    }
    static_assert(NetworkLayer2 == 32 && NetworkLayer3 == 32, "each int8 layer is 32 outputs, one vector of bytes");
    const __m256i second = Layer<Blocks>(input, net.Layer2, net.Layer2Bias);
    const __m256i third = Layer<1>(&second, net.Layer3, net.Layer3Bias);
    // The output's int16 weights against the third layer's bytes widened.
    const __m256i low = _mm256_cvtepu8_epi16(_mm256_castsi256_si128(third));
    const __m256i high = _mm256_cvtepu8_epi16(_mm256_extracti128_si256(third, 1));
    const __m256i products =
        _mm256_add_epi32(_mm256_madd_epi16(low, _mm256_load_si256(reinterpret_cast<const __m256i*>(net.Output))),
                         _mm256_madd_epi16(high, _mm256_load_si256(reinterpret_cast<const __m256i*>(net.Output + 16))));
    return NetworkOutput(net, net.OutputBias + Total(products));
}

// after := before + the rows of added - the rows of removed, the sixteen
// registers' worth of sums kept in registers throughout.
__attribute__((target("avx2"))) void ApplyInputsAvx2(const NetworkWeights& net, const std::int16_t* before,
                                                     std::int16_t* after, const int* added, int addedCount,
                                                     const int* removed, int removedCount) {
    constexpr int Registers = NetworkHidden / 16;
    __m256i sums[Registers];
    for (int r = 0; r < Registers; ++r) sums[r] = _mm256_load_si256(reinterpret_cast<const __m256i*>(before) + r);
    for (int k = 0; k < addedCount; ++k) {
        const __m256i* row = reinterpret_cast<const __m256i*>(net.Input[added[k]]);
        for (int r = 0; r < Registers; ++r) sums[r] = _mm256_add_epi16(sums[r], _mm256_load_si256(row + r));
    }
    for (int k = 0; k < removedCount; ++k) {
        const __m256i* row = reinterpret_cast<const __m256i*>(net.Input[removed[k]]);
        for (int r = 0; r < Registers; ++r) sums[r] = _mm256_sub_epi16(sums[r], _mm256_load_si256(row + r));
    }
    for (int r = 0; r < Registers; ++r) _mm256_store_si256(reinterpret_cast<__m256i*>(after) + r, sums[r]);
}

}  // namespace

NetworkInputsKernel NetworkInputsAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? ApplyInputsAvx2 : nullptr;
}

NetworkLayers NetworkLayersAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? LayersAvx2 : nullptr;
}

}  // namespace korvel

#else

namespace korvel {
NetworkLayers NetworkLayersAvx2() { return nullptr; }
NetworkInputsKernel NetworkInputsAvx2() { return nullptr; }
}  // namespace korvel

#endif

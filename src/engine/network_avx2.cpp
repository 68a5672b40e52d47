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

// The second layer: int8 weights over the 2 * NetworkHidden input bytes,
// its 16 outputs shifted and clipped to 0..127, as 16 bytes in order.
__attribute__((target("avx2"))) inline __m128i SecondLayer(const __m256i* input, const NetworkWeights& net) {
    constexpr int Blocks = 2 * NetworkHidden / 32;
    __m128i totals[NetworkLayer2 / 4];
    for (int group = 0; group < NetworkLayer2 / 4; ++group) {
        __m256i sums[4];
        for (int k = 0; k < 4; ++k) {
            const std::int8_t* row = net.Layer2[4 * group + k];
            __m256i sum = Dot(input[0], row);
            for (int b = 1; b < Blocks; ++b) sum = _mm256_add_epi32(sum, Dot(input[b], row + 32 * b));
            sums[k] = sum;
        }
        const __m128i withBias =
            _mm_add_epi32(Totals(sums[0], sums[1], sums[2], sums[3]),
                          _mm_load_si128(reinterpret_cast<const __m128i*>(net.Layer2Bias + 4 * group)));
        totals[group] = _mm_srai_epi32(withBias, NetworkWeightShift);
    }
    // int32 -> int16 -> bytes, saturating (packus clips below at 0), then
    // clipped to 127.
    const __m128i bytes =
        _mm_packus_epi16(_mm_packs_epi32(totals[0], totals[1]), _mm_packs_epi32(totals[2], totals[3]));
    return _mm_min_epu8(bytes, _mm_set1_epi8(NetworkActivationOne));
}

// The third layer over the second's 16 bytes and the output: two rows of
// 16 weights lie side by side in memory, so each 32-byte load serves two
// rows against the bytes repeated in both halves. The totals of eight rows
// come out as rows 0 2 4 6 | 1 3 5 7 and are put back in order.
__attribute__((target("avx2"))) inline std::int32_t ThirdLayerAndOutput(__m128i second, const NetworkWeights& net) {
    const __m256i bytes = _mm256_broadcastsi128_si256(second);
    const __m256i ones = _mm256_set1_epi16(1);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i top = _mm256_set1_epi32(NetworkActivationOne);
    __m256i out = zero;
    for (int group = 0; group < NetworkLayer3 / 8; ++group) {
        __m256i pairs[4];
        for (int k = 0; k < 4; ++k) {
            const __m256i w = _mm256_load_si256(reinterpret_cast<const __m256i*>(net.Layer3[8 * group + 2 * k]));
            pairs[k] = _mm256_madd_epi16(_mm256_maddubs_epi16(bytes, w), ones);
        }
        const __m256i mixed =
            _mm256_hadd_epi32(_mm256_hadd_epi32(pairs[0], pairs[1]), _mm256_hadd_epi32(pairs[2], pairs[3]));
        __m256i totals = _mm256_permutevar8x32_epi32(mixed, order);
        totals =
            _mm256_add_epi32(totals, _mm256_load_si256(reinterpret_cast<const __m256i*>(net.Layer3Bias + 8 * group)));
        totals = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(totals, NetworkWeightShift), zero), top);
        const __m256i weights =
            _mm256_cvtepi16_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(net.Output + 8 * group)));
        out = _mm256_add_epi32(out, _mm256_mullo_epi32(totals, weights));
    }
    return Total(out);
}

__attribute__((target("avx2"))) std::int32_t LayersAvx2(const NetworkWeights& net,
                                                        const NetworkAccumulator& accumulator, int sideToMove) {
    constexpr int Blocks = 2 * NetworkHidden / 32;
    __m256i input[Blocks];
    for (int b = 0; b < Blocks / 2; ++b) {
        input[b] = ClipPack(accumulator.Sums[sideToMove] + 32 * b);
        input[Blocks / 2 + b] = ClipPack(accumulator.Sums[sideToMove ^ 1] + 32 * b);
    }
    static_assert(NetworkLayer2 == 16 && NetworkLayer3 % 8 == 0, "the layers' vectors are cut to these sizes");
    return NetworkOutput(net, net.OutputBias + ThirdLayerAndOutput(SecondLayer(input, net), net));
}

// Both views' sums kept in registers while the change's rows are added
// and removed.
__attribute__((target("avx2"))) void ApplyChangeAvx2(const NetworkWeights& net, const NetworkAccumulator& before,
                                                     NetworkAccumulator& after, const NetworkChange& change) {
    constexpr int Registers = NetworkHidden / 16;
    for (int view = 0; view < 2; ++view) {
        const __m256i* from = reinterpret_cast<const __m256i*>(before.Sums[view]);
        const __m256i* added = reinterpret_cast<const __m256i*>(net.Input[change.Added[view]]);
        __m256i sums[Registers];
        for (int r = 0; r < Registers; ++r)
            sums[r] = _mm256_add_epi16(_mm256_load_si256(from + r), _mm256_load_si256(added + r));
        for (int k = 0; k < change.RemovedCount; ++k) {
            const __m256i* row = reinterpret_cast<const __m256i*>(net.Input[change.Removed[view][k]]);
            for (int r = 0; r < Registers; ++r) sums[r] = _mm256_sub_epi16(sums[r], _mm256_load_si256(row + r));
        }
        __m256i* to = reinterpret_cast<__m256i*>(after.Sums[view]);
        for (int r = 0; r < Registers; ++r) _mm256_store_si256(to + r, sums[r]);
    }
}

}  // namespace

NetworkInputsKernel NetworkInputsAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? ApplyChangeAvx2 : nullptr;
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

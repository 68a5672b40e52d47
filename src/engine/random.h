// A small pseudo-random source (splitmix64): tiny, fast and well distributed,
// quality far beyond what Zobrist keys and picking a book line need.
//
// A value, not a process-wide stream: whoever draws numbers owns a source (the
// keys draw from one once at start-up, a random opening from its own), so
// draws in one place never shift another's.
#pragma once

#include <cstdint>

namespace korvel {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 0x9E3779B97F4A7C15ull) : state_(seed) {}

    // A seed from the clocks, different on every run.
    static std::uint64_t ClockSeed();

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A uniform integer in 0 .. n-1 (n >= 1). Multiply-shift maps 32 random
    // bits onto 0..n-1 without a division.
    std::uint32_t Below(std::uint32_t n) {
        const std::uint64_t r = Next() >> 32;
        return static_cast<std::uint32_t>((r * n) >> 32);
    }

private:
    std::uint64_t state_;
};

}  // namespace korvel

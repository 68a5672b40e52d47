// Lazy SMP's depth spreading (as Stockfish's helpers once did it): helper n
// searches only the depths where its phase falls in the first half of its
// period, so that a few helpers cover neighbouring depths instead of
// repeating the main thread's iterations.
#pragma once

namespace korvel {

constexpr int SkipSize[20] = {1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};
constexpr int SkipPhase[20] = {0, 1, 0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 6, 7};

// Whether helper number helper (1, 2, ...) leaves out the iteration of this
// depth.
constexpr bool HelperSkips(int helper, int depth) {
    const int i = (helper - 1) % 20;
    return ((depth + SkipPhase[i]) / SkipSize[i]) % 2 != 0;
}

}  // namespace korvel

// The trained evaluation's cache: a fresh cache knows no key, whatever bits
// it has, and a stored score comes back with its sign only for its own key.
#include <gtest/gtest.h>

#include <cstdint>

#include "search/eval_cache.h"

using namespace korvel;

TEST(EvalCache, AFreshCacheKnowsNoKeyNotEvenZero) {
    const EvalCache cache;
    std::int32_t score = 12345;
    for (const std::uint64_t key : {std::uint64_t{0}, std::uint64_t{0x10000}, ~std::uint64_t{0},
                                    std::uint64_t{0x7FFF} << 16, std::uint64_t{0xDEADBEEF12345678}})
        EXPECT_FALSE(cache.Probe(key, score)) << std::hex << key;
    EXPECT_EQ(score, 12345);
}

TEST(EvalCache, AStoredScoreComesBackOnlyForItsKey) {
    EvalCache cache;
    const std::uint64_t key = 0x0123456789ABCDEF;
    // Another key of the same slot (the same bits 16..30).
    const std::uint64_t sameSlot = key ^ (std::uint64_t{1} << 40);
    for (const std::int32_t stored : {-10000, -8000, -1, 0, 1, 10000}) {
        cache.Store(key, stored);
        std::int32_t score = 0;
        ASSERT_TRUE(cache.Probe(key, score));
        EXPECT_EQ(score, stored);
        EXPECT_FALSE(cache.Probe(sameSlot, score));
    }
    // A later key of the slot takes it over.
    cache.Store(sameSlot, 42);
    std::int32_t score = 0;
    EXPECT_FALSE(cache.Probe(key, score));
    ASSERT_TRUE(cache.Probe(sameSlot, score));
    EXPECT_EQ(score, 42);
}

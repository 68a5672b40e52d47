// The trained evaluation's recent results, by position key, for one search
// thread. Quiet moves played in another order reach the same leaves again,
// and the trained evaluation costs far more than a look-up; a position's
// static score never changes, so an entry stays right for good and the cache
// is never emptied.
//
// An entry is one word: the key's upper 48 bits with the score in the lower
// 16. The slot is chosen by key bits 16 and up, so a slot's own entries carry
// its number in their key bits; an empty slot carries another number and
// matches nothing.
#pragma once

#include <cstdint>
#include <memory>

namespace korvel {

class EvalCache {
public:
    static constexpr int SlotBits = 15;  // 256 KB: within a core's L2 cache
    static constexpr std::uint64_t Slots = std::uint64_t{1} << SlotBits;

    EvalCache() : entries_(std::make_unique<std::uint64_t[]>(Slots)) {
        for (std::uint64_t slot = 0; slot < Slots; ++slot) entries_[slot] = (slot ^ 1) << 16;
    }

    // True and the score when key's score is stored.
    bool Probe(std::uint64_t key, std::int32_t& score) const {
        const std::uint64_t entry = entries_[SlotOf(key)];
        if ((entry ^ key) >> 16 != 0) return false;
        score = static_cast<std::int16_t>(static_cast<std::uint16_t>(entry));
        return true;
    }

    // score must fit in 16 bits, as the trained evaluation's scores do.
    void Store(std::uint64_t key, std::int32_t score) {
        entries_[SlotOf(key)] = (key & ~std::uint64_t{0xFFFF}) | static_cast<std::uint16_t>(score);
    }

private:
    static std::uint64_t SlotOf(std::uint64_t key) { return (key >> 16) & (Slots - 1); }

    std::unique_ptr<std::uint64_t[]> entries_;
};

}  // namespace korvel

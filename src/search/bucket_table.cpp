#include "search/bucket_table.h"

#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace korvel {

namespace {

constexpr std::size_t LargePageBytes = 2 * 1024 * 1024;

inline std::uint64_t Load(const std::uint64_t& word) {
    return std::atomic_ref<const std::uint64_t>(word).load(std::memory_order_relaxed);
}
inline void Save(std::uint64_t& word, std::uint64_t value) {
    std::atomic_ref<std::uint64_t>(word).store(value, std::memory_order_relaxed);
}

inline std::uint64_t Pack(const BucketEntry& e, std::uint8_t age) {
    return static_cast<std::uint16_t>(e.Score) | std::uint64_t{e.Depth} << 16 | std::uint64_t{e.Bound} << 24 |
           std::uint64_t{e.From} << 32 | std::uint64_t{e.To} << 40 | std::uint64_t{age} << 48;
}

inline BucketEntry Unpack(std::uint64_t data) {
    return BucketEntry{static_cast<std::int16_t>(static_cast<std::uint16_t>(data)),
                       static_cast<std::uint8_t>(data >> 16), static_cast<std::uint8_t>(data >> 24),
                       static_cast<std::uint8_t>(data >> 32), static_cast<std::uint8_t>(data >> 40)};
}

inline std::uint8_t AgeOf(std::uint64_t data) { return static_cast<std::uint8_t>(data >> 48); }
inline std::uint8_t DepthOf(std::uint64_t data) { return static_cast<std::uint8_t>(data >> 16); }
inline std::uint8_t BoundOf(std::uint64_t data) { return static_cast<std::uint8_t>(data >> 24); }

}  // namespace

BucketTable& SharedBucketTable() {
    static BucketTable& table = *[] {
        auto* created = new BucketTable;
        created->Init(DefaultStrongHashMB);
        return created;
    }();
    return table;
}

void BucketTable::Init(std::int32_t megabytes) {
    Free();
    const std::uint64_t bytes = static_cast<std::uint64_t>(megabytes > 0 ? megabytes : 0) * 1048576u;
    std::uint64_t buckets = 1;
    while (buckets * 2 * sizeof(Bucket) <= bytes) buckets *= 2;
    if (buckets * sizeof(Bucket) > bytes) return;  // too small: the one fallback bucket
    const std::size_t size = (buckets * sizeof(Bucket) + LargePageBytes - 1) / LargePageBytes * LargePageBytes;
    void* memory = std::aligned_alloc(LargePageBytes, size);
    if (!memory) return;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(memory, size, MADV_HUGEPAGE);
#endif
    buckets_ = static_cast<Bucket*>(memory);
    mask_ = buckets - 1;
    sizeMB_ = megabytes;
    Clear();
}

void BucketTable::Clear() {
    // Zero words: an entry whose key is 0 and whose depth is 0, which no
    // search ever trusts for a cut-off.
    std::memset(static_cast<void*>(buckets_), 0, (mask_ + 1) * sizeof(Bucket));
    age_.store(0, std::memory_order_relaxed);
}

void BucketTable::Free() {
    if (buckets_ != &fallback_) std::free(buckets_);
    buckets_ = &fallback_;
    mask_ = 0;
    sizeMB_ = 0;
    Clear();
}

bool BucketTable::Probe(std::uint64_t key, BucketEntry& entry) const {
    const Bucket& bucket = buckets_[key & mask_];
    for (const Slot& slot : bucket.entries) {
        const std::uint64_t data = Load(slot.data);
        if ((Load(slot.check) ^ data) == key) {
            entry = Unpack(data);
            return true;
        }
    }
    return false;
}

void BucketTable::Store(std::uint64_t key, const BucketEntry& entry) {
    Bucket& bucket = buckets_[key & mask_];
    const std::uint8_t age = age_.load(std::memory_order_relaxed);
    Slot* victim = nullptr;
    int victimWorth = 1 << 30;
    for (Slot& slot : bucket.entries) {
        const std::uint64_t data = Load(slot.data);
        if ((Load(slot.check) ^ data) == key) {
            // The key's own entry: a shallower result of the same search
            // keeps the deeper one unless it is exact.
            if (AgeOf(data) == age && entry.Bound != BoundExact && DepthOf(data) > entry.Depth + 2) return;
            BucketEntry written = entry;
            if (written.From == 0) {
                written.From = static_cast<std::uint8_t>(data >> 32);
                written.To = static_cast<std::uint8_t>(data >> 40);
            }
            const std::uint64_t packed = Pack(written, age);
            Save(slot.data, packed);
            Save(slot.check, key ^ packed);
            return;
        }
        // Worth: depth, less eight plies per search it has aged; an empty
        // slot (bound 0) is worth nothing.
        const int stale = static_cast<std::uint8_t>(age - AgeOf(data));
        const int worth = BoundOf(data) == 0 ? -(1 << 20) : DepthOf(data) - 8 * stale;
        if (worth < victimWorth) {
            victimWorth = worth;
            victim = &slot;
        }
    }
    const std::uint64_t packed = Pack(entry, age);
    Save(victim->data, packed);
    Save(victim->check, key ^ packed);
}

}  // namespace korvel

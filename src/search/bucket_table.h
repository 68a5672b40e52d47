// The table of the selective search: buckets of four entries, one cache
// line each, with an age so that entries of earlier searches make room for
// the present one.
//
// Like the classic table (search/hash.h) it is shared by every search thread
// without a lock: an entry is two 64-bit words, the key XOR the data and the
// data, each read and written whole, so an entry torn by two writers fails
// its key check and reads as empty. Unlike the classic table it keeps won
// and lost scores, stored relative to the node (the caller converts), and
// its results cut the search off, not only order it.
#pragma once

#include <atomic>
#include <cstdint>

namespace korvel {

struct BucketEntry {
    std::int16_t Score;
    std::uint8_t Depth;
    std::uint8_t Bound;  // BoundExact, BoundUpper or BoundLower
    std::uint8_t From;   // best move, 0 = none
    std::uint8_t To;
};

constexpr std::uint8_t BoundUpper = 1;
constexpr std::uint8_t BoundLower = 2;
constexpr std::uint8_t BoundExact = BoundUpper | BoundLower;

class BucketTable {
public:
    BucketTable() = default;
    ~BucketTable() { Free(); }
    BucketTable(const BucketTable&) = delete;
    BucketTable& operator=(const BucketTable&) = delete;

    // Sizes the table to megabytes (rounded down to a power of two buckets)
    // and empties it. Not while a search runs.
    void Init(std::int32_t megabytes);
    void Clear();
    void Free();
    std::int32_t SizeMB() const { return sizeMB_; }

    // A new search begins: what earlier ones stored ages by one.
    void NewSearch() { age_.fetch_add(1, std::memory_order_relaxed); }

    // True and the entry when key is stored.
    bool Probe(std::uint64_t key, BucketEntry& entry) const;
    // Stores under key: over the key's own entry, else over an empty one,
    // else over the one of least worth (shallow and old).
    void Store(std::uint64_t key, const BucketEntry& entry);

    void Prefetch(std::uint64_t key) const { __builtin_prefetch(&buckets_[key & mask_]); }

private:
    struct Slot {
        std::uint64_t check;  // key ^ data
        std::uint64_t data;   // score, depth, bound, from, to, age
    };
    static constexpr int SlotsPerBucket = 4;
    struct alignas(64) Bucket {
        Slot entries[SlotsPerBucket];
    };

    Bucket fallback_{};
    Bucket* buckets_ = &fallback_;
    std::uint64_t mask_ = 0;
    std::int32_t sizeMB_ = 0;
    std::atomic<std::uint8_t> age_{0};
};

// The selective search's table unless told otherwise. Larger than the
// classic one's: its results cut the search off, and at a second a move it
// stores several times the entries 16 MB hold, so that a small table
// forgets what the search would use again.
constexpr std::int32_t DefaultStrongHashMB = 128;

// The table selective searches share unless they are given another
// (DefaultStrongHashMB).
BucketTable& SharedBucketTable();

}  // namespace korvel

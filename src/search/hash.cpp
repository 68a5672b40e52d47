#include "search/hash.h"

#include <atomic>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace korvel {

namespace {

// Large pages spare the search a page-table walk on nearly every probe: the
// table is far larger than what small pages' translation caches cover.
constexpr std::size_t LargePageBytes = 2 * 1024 * 1024;

void* AllocateTable(std::size_t bytes) {
    bytes = (bytes + LargePageBytes - 1) / LargePageBytes * LargePageBytes;
    void* memory = std::aligned_alloc(LargePageBytes, bytes);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (memory) madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    return memory;
}

inline std::uint64_t Load(const std::uint64_t& word) {
    return std::atomic_ref<const std::uint64_t>(word).load(std::memory_order_relaxed);
}
inline void Save(std::uint64_t& word, std::uint64_t value) {
    std::atomic_ref<std::uint64_t>(word).store(value, std::memory_order_relaxed);
}

constexpr std::uint64_t Pack(const HashEntry& e) {
    return static_cast<std::uint16_t>(e.score) | std::uint64_t{e.depth} << 16 | std::uint64_t{e.flag} << 24 |
           std::uint64_t{e.from} << 32 | std::uint64_t{e.to} << 40;
}

inline HashEntry Unpack(std::uint64_t key, std::uint64_t data) {
    return HashEntry{key,
                     static_cast<std::int16_t>(static_cast<std::uint16_t>(data)),
                     static_cast<std::uint8_t>(data >> 16),
                     static_cast<std::uint8_t>(data >> 24),
                     static_cast<std::uint8_t>(data >> 32),
                     static_cast<std::uint8_t>(data >> 40)};
}

constexpr std::uint64_t EmptyData = Pack(HashEntry{0, 0, 0, HashFlagEmpty, 0, 0});

}  // namespace

HashTable& SharedHashTable() {
    // Sized at first use, so that a search started without preparing the
    // table still has one; it lives as long as the process, for searches
    // that may still be winding down while the program ends.
    static HashTable& table = *[] {
        auto* created = new HashTable;
        created->Init(DefaultHashMB);
        return created;
    }();
    return table;
}

void HashTable::Init(std::int32_t megabytes) {
    const std::int32_t bytes = static_cast<std::int32_t>(static_cast<std::uint32_t>(megabytes) * 1048576u);
    Free();
    sizeMB_ = megabytes;
    entries_ = static_cast<std::int32_t>(static_cast<double>(bytes) / 16.0);
    slots_ =
        entries_ > 0 ? static_cast<Slot*>(AllocateTable(static_cast<std::size_t>(entries_) * sizeof(Slot))) : nullptr;
    // Without memory for the table the search still runs, remembering one
    // entry.
    if (!slots_) {
        slots_ = &fallback_;
        entries_ = 1;
    }
    static_assert(EmptyData == HashTable::EmptyData);
    Clear();
}

void HashTable::Clear() {
    // No search runs meanwhile, so plain stores do (and run much faster).
    for (std::int32_t i = 0; i < entries_; ++i) slots_[i] = Slot{EmptyData, EmptyData};  // key 0
}

void HashTable::Free() {
    if (slots_ != &fallback_) std::free(slots_);
    slots_ = &fallback_;
    entries_ = 1;
    sizeMB_ = 0;
    Clear();
}

HashEntry HashTable::Probe(std::uint64_t key) const {
    const Slot& slot = slots_[Index(key)];
    const std::uint64_t data = Load(slot.data);
    if ((Load(slot.check) ^ data) == key) return Unpack(key, data);
    return Unpack(0, EmptyData);
}

void HashTable::Store(const HashEntry& e) {
    Slot& slot = slots_[Index(e.key)];
    if (static_cast<std::uint8_t>(Load(slot.data) >> 16) > e.depth) return;
    const std::uint64_t data = Pack(e);
    Save(slot.data, data);
    Save(slot.check, e.key ^ data);
}

HashTable::Words HashTable::WordsAt(std::int32_t index) const {
    return {Load(slots_[index].check), Load(slots_[index].data)};
}

void HashTable::SetWordsAt(std::int32_t index, Words words) {
    Save(slots_[index].data, words.data);
    Save(slots_[index].check, words.check);
}

}  // namespace korvel

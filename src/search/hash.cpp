#include "search/hash.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "engine/vars.h"

namespace korvel {

std::int32_t HashSizeMB = 16;
std::int32_t HashEntries;
thashentry* HashTable;

std::uint8_t HashFrom;
std::uint8_t HashTo;
std::int16_t HashScore;
std::uint8_t HashFlag;
std::uint8_t HashDepth;

namespace {

// Large pages spare the search a page-table walk on nearly every probe: the
// table is far larger than what small pages' translation caches cover.
constexpr std::size_t LargePageBytes = 2 * 1024 * 1024;

thashentry* AllocateTable(std::size_t entries) {
    std::size_t bytes = entries * sizeof(thashentry);
    bytes = (bytes + LargePageBytes - 1) / LargePageBytes * LargePageBytes;
    void* memory = std::aligned_alloc(LargePageBytes, bytes);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (memory) madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    return static_cast<thashentry*>(memory);
}

// Without memory for the table the search still runs, remembering one entry.
thashentry FallbackEntry;

}  // namespace

void InitHashTable() {
    const std::int32_t bytes = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(HashSizeMB) * 1048576u);
    FreeHashTable();
    HashEntries = static_cast<std::int32_t>(static_cast<double>(bytes) / 16.0);
    HashTable = HashEntries > 0 ? AllocateTable(static_cast<std::size_t>(HashEntries)) : nullptr;
    if (!HashTable) {
        HashTable = &FallbackEntry;
        HashEntries = 1;
    }
    ClearHashTable();
}

void ClearHashTable() {
    for (std::int32_t i = 0; i < HashEntries; ++i)
        HashTable[i] = thashentry{0, 0, 0, HashFlagEmpty, 0, 0};
}

void FreeHashTable() {
    if (HashTable != &FallbackEntry) std::free(HashTable);
    HashTable = nullptr;
    HashEntries = 0;
}


void ProbeHash() {
    const thashentry& entry = HashTable[HashIndex(HashKey)];
    if (entry.key == HashKey) {
        HashFrom = entry.from;
        HashTo = entry.to;
        HashScore = entry.score;
        HashFlag = entry.flag;
        HashDepth = entry.depth;
    } else {
        HashFrom = 0;
        HashTo = 0;
        HashScore = 0;
        HashFlag = HashFlagEmpty;
        HashDepth = 0;
    }
}

void StoreHash() {
    thashentry& entry = HashTable[HashIndex(HashKey)];
    if (entry.depth > HashDepth) return;
    entry = thashentry{HashKey, HashScore, HashDepth, HashFlag, HashFrom, HashTo};
}

}  // namespace korvel

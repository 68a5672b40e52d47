// The transposition table, indexed by the position key (HashKey; the keys
// themselves are the engine's, engine/keys.h).
#pragma once

#include <cstdint>

namespace korvel {

// The transposition table remembers the best move found in a position; the
// search takes nothing else from it. The stored depth only decides what
// replaces what. It is filled once at start-up and never emptied again.
struct thashentry {
    std::uint64_t key;    // 0 in an empty entry
    std::int16_t score;   // never in the won/lost band
    std::uint8_t depth;   // remaining depth after the node's own extension
    std::uint8_t flag;    // 0 exact, 1 upper bound, 2 lower bound, 255 empty
    std::uint8_t from;    // best move, 0 = none
    std::uint8_t to;
};

constexpr std::uint8_t HashFlagExact = 0;
constexpr std::uint8_t HashFlagUpper = 1;
constexpr std::uint8_t HashFlagLower = 2;
constexpr std::uint8_t HashFlagEmpty = 255;

extern std::int32_t HashSizeMB;
extern std::int32_t HashEntries;
extern thashentry* HashTable;

// Exchange variables: a probe fills them, the search fills them before a
// store. They keep their values between calls (the next search's root
// ordering sees what the last one left).
extern std::uint8_t HashFrom;
extern std::uint8_t HashTo;
extern std::int16_t HashScore;
extern std::uint8_t HashFlag;
extern std::uint8_t HashDepth;

// Sizes the table from HashSizeMB and empties it.
void InitHashTable();
void ClearHashTable();
void FreeHashTable();
// Slot of a key: the key read as a signed number, remainder by the entry
// count with the sign dropped.
inline std::int32_t HashIndex(std::uint64_t key) {
    // The remainder of the signed key, sign dropped, is the remainder of the
    // key's magnitude; for a power-of-two table that is a mask, not a division.
    const std::uint64_t magnitude = static_cast<std::int64_t>(key) < 0 ? 0 - key : key;
    const std::uint64_t entries = static_cast<std::uint64_t>(HashEntries);
    if ((entries & (entries - 1)) == 0) return static_cast<std::int32_t>(magnitude & (entries - 1));
    return static_cast<std::int32_t>(magnitude % entries);
}
void ProbeHash();
void StoreHash();

// Asks the memory system for the entry of a key ahead of its probe.
inline void PrefetchHashEntry(std::uint64_t key) { __builtin_prefetch(&HashTable[HashIndex(key)]); }

}  // namespace korvel

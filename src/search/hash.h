// The transposition table, indexed by the position key (the keys themselves
// are the engine's, engine/keys.h): the one structure every search shares.
//
// It is read and written by any number of search threads at once without a
// lock. An entry is two 64-bit words, the key XOR the data and the data, each
// read and written whole (relaxed atomics, plain moves on x86-64): an entry
// torn by two writers fails its key check and reads as empty. Its move is
// only a hint for ordering (a searched move must match a legal move of the
// position, search/sort.cpp), so a wrong move can never be played.
#pragma once

#include <cstdint>

namespace korvel {

// What a probe finds and a store writes: the best move found in a position
// and the result that came with it; the search takes nothing but the move
// from it. The stored depth only decides what replaces what.
struct HashEntry {
    std::uint64_t key;   // 0 in an empty entry
    std::int16_t score;  // never in the won/lost band
    std::uint8_t depth;  // remaining depth after the node's own extension
    std::uint8_t flag;   // 0 exact, 1 upper bound, 2 lower bound, 255 empty
    std::uint8_t from;   // best move, 0 = none
    std::uint8_t to;
};

constexpr std::uint8_t HashFlagExact = 0;
constexpr std::uint8_t HashFlagUpper = 1;
constexpr std::uint8_t HashFlagLower = 2;
constexpr std::uint8_t HashFlagEmpty = 255;

constexpr std::int32_t DefaultHashMB = 16;

class HashTable {
public:
    HashTable() = default;
    ~HashTable() { Free(); }
    HashTable(const HashTable&) = delete;
    HashTable& operator=(const HashTable&) = delete;

    // Sizes the table to megabytes and empties it. Not while a search runs.
    void Init(std::int32_t megabytes);
    // Empties every entry. Not while a search runs.
    void Clear();
    // Gives the memory back, leaving the one-entry table. Not while a search
    // runs.
    void Free();

    std::int32_t Entries() const { return entries_; }
    std::int32_t SizeMB() const { return sizeMB_; }

    // Slot of a key: the key read as a signed number, remainder by the entry
    // count with the sign dropped.
    std::int32_t Index(std::uint64_t key) const {
        // The remainder of the signed key, sign dropped, is the remainder of
        // the key's magnitude; for a power-of-two table that is a mask, not a
        // division.
        const std::uint64_t magnitude = static_cast<std::int64_t>(key) < 0 ? 0 - key : key;
        const std::uint64_t entries = static_cast<std::uint64_t>(entries_);
        if ((entries & (entries - 1)) == 0) return static_cast<std::int32_t>(magnitude & (entries - 1));
        return static_cast<std::int32_t>(magnitude % entries);
    }

    // The entry stored for key, or an empty entry (key 0, flag empty).
    HashEntry Probe(std::uint64_t key) const;
    // Stores e under e.key unless the slot holds an entry of greater depth.
    void Store(const HashEntry& e);
    // A slot's two words as they stand (tests: tearing an entry by hand).
    struct Words {
        std::uint64_t check;  // key ^ data
        std::uint64_t data;   // score, depth, flag, from, to
    };
    Words WordsAt(std::int32_t index) const;
    void SetWordsAt(std::int32_t index, Words words);

    // Asks the memory system for the entry of a key ahead of its probe.
    void Prefetch(std::uint64_t key) const { __builtin_prefetch(&slots_[Index(key)]); }

private:
    using Slot = Words;

    // The one entry of a table that has no memory (not yet sized, freed, or
    // refused): a search still runs on it. Empty: flag 255, key 0.
    static constexpr std::uint64_t EmptyData = std::uint64_t{HashFlagEmpty} << 24;
    Slot fallback_{EmptyData, EmptyData};
    Slot* slots_ = &fallback_;
    std::int32_t entries_ = 1;
    std::int32_t sizeMB_ = 0;
};

// The table searches share unless they are given another (a Worker's
// constructor). Sized by whoever starts searching (the program, the tools).
HashTable& SharedHashTable();

}  // namespace korvel

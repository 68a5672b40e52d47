// Transposition table: slot of a key, probe of an empty table, replacement,
// and entries that two writers tore apart.
#include <gtest/gtest.h>

#include <cstring>

#include "search/hash.h"

using namespace korvel;

namespace {

class HashTableTest : public ::testing::Test {
protected:
    void SetUp() override { table.Init(16); }

    void Store(std::uint64_t key, std::uint8_t depth, std::uint8_t from, std::uint8_t to) {
        table.Store(HashEntry{key, 17, depth, HashFlagExact, from, to});
    }

    HashTable table;
};

TEST_F(HashTableTest, SixteenMegabytesHoldAMillionEntries) { EXPECT_EQ(table.Entries(), 1048576); }

// A key and its negation share a slot; the slot is the magnitude's remainder.
TEST_F(HashTableTest, SlotOfNegativeKeys) {
    const auto signedKey = [](std::int64_t k) { return static_cast<std::uint64_t>(k); };
    EXPECT_EQ(table.Index(5), 5);
    EXPECT_EQ(table.Index(signedKey(-5)), 5);
    EXPECT_EQ(table.Index(signedKey(-1048581)), 5);
    EXPECT_EQ(table.Index(signedKey(INT64_MIN)), 0);
    // Any entry count works, not only powers of two.
    table.Init(3);
    EXPECT_EQ(table.Entries(), 196608);
    EXPECT_EQ(table.Index(signedKey(-196613)), 5);
    EXPECT_EQ(table.Index(196613), 5);
}

TEST_F(HashTableTest, EmptyTableFindsNothingButKeyZeroMatchesAnEmptyEntry) {
    for (std::uint64_t key : {std::uint64_t{12345}, std::uint64_t{0}}) {
        const HashEntry e = table.Probe(key);
        EXPECT_EQ(e.from, 0);
        EXPECT_EQ(e.to, 0);
        EXPECT_EQ(e.score, 0);
        EXPECT_EQ(e.flag, HashFlagEmpty);
        EXPECT_EQ(e.depth, 0);
    }
}

// Replacement looks at depth alone: equal or deeper replaces, shallower is
// refused even for the very same position.
TEST_F(HashTableTest, ReplacementByDepth) {
    const std::uint64_t a = 100, b = 100 + 1048576;  // same slot
    Store(a, 5, 28, 24);
    Store(b, 3, 29, 25);
    EXPECT_EQ(table.Probe(a).from, 28);
    EXPECT_EQ(table.Probe(b).flag, HashFlagEmpty);

    Store(b, 5, 29, 25);
    EXPECT_EQ(table.Probe(b).from, 29);
    Store(a, 6, 30, 26);
    EXPECT_EQ(table.Probe(a).from, 30);

    Store(a, 2, 27, 23);  // same position, shallower: refused
    const HashEntry e = table.Probe(a);
    EXPECT_EQ(e.from, 30);
    EXPECT_EQ(e.depth, 6);
    EXPECT_EQ(e.score, 17);
    EXPECT_EQ(e.flag, HashFlagExact);
}

// Two threads storing into one slot at once may leave one's key word beside
// the other's data word. Such an entry must read as empty, never as a move
// and score of one position filed under the other's key.
TEST_F(HashTableTest, ATornEntryFailsItsKeyCheck) {
    const std::uint64_t a = 100, b = 100 + 1048576;  // same slot
    Store(a, 5, 28, 24);
    const HashTable::Words first = table.WordsAt(table.Index(a));
    Store(b, 5, 29, 25);
    const HashTable::Words second = table.WordsAt(table.Index(b));
    // a's key word with b's data, and b's key word with a's data.
    table.SetWordsAt(table.Index(a), {first.check, second.data});
    EXPECT_EQ(table.Probe(a).flag, HashFlagEmpty);
    EXPECT_EQ(table.Probe(b).flag, HashFlagEmpty);
    table.SetWordsAt(table.Index(a), {second.check, first.data});
    EXPECT_EQ(table.Probe(a).flag, HashFlagEmpty);
    EXPECT_EQ(table.Probe(b).flag, HashFlagEmpty);
    // Whole again, each is found.
    table.SetWordsAt(table.Index(a), first);
    EXPECT_EQ(table.Probe(a).from, 28);
}

}  // namespace

// The tables the build made (up to four pieces) against the theory of Russian
// draughts endings and against a plain deep search on the engine's own
// generator.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <unordered_map>

#include "../engine/board_helpers.h"
#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "tables/material.h"
#include "tables/movegen.h"
#include "tables/probe.h"
#include "tables_helpers.h"

#ifndef KORVEL_TABLES_DIR
#error "KORVEL_TABLES_DIR must name the folder of the tables the build made"
#endif

using namespace korvel;
using namespace korvel::tables;
using namespace korvel::test;

namespace {}  // namespace

namespace korvel::tables {
// Outcomes in the failure messages.
void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << (outcome.verdict == Verdict::Win    ? "win "
             : outcome.verdict == Verdict::Loss ? "loss "
                                                : "draw ")
         << outcome.plies;
}
}  // namespace korvel::tables

namespace {

const TableSet& BuiltTables() {
    static const TableSet set({KORVEL_TABLES_DIR});
    return set;
}

Outcome ProbeText(const std::string& text) {
    const std::optional<Absolute> board = AbsoluteFromText(text);
    if (!board) {
        ADD_FAILURE() << "not a valid position: " << text;
        return {};
    }
    const std::optional<Outcome> outcome = BuiltTables().Probe(*board);
    EXPECT_TRUE(outcome.has_value()) << text;
    return outcome.value_or(Outcome{});
}

// Every position of a material with its mover to move and no capture pending
// for either side, as the tables see them.
template <typename Visit>
void ForEachQuietPosition(const Material& m, Visit visit) {
    for (std::uint64_t index = 0; index < TableSize(m); ++index) {
        const std::optional<Relative> p = PositionAt(m, index);
        if (p && !HasCapture(*p) && !HasCapture(Turned(*p))) visit(*p);
    }
}

bool OnLongDiagonal(SquareMask pieces) { return (pieces & LongDiagonal) != 0; }

TEST(Endings, TheBuildMadeEveryTableOfUpToFourPieces) {
    EXPECT_TRUE(BuiltTables().Problems().empty());
    EXPECT_GE(BuiltTables().Pieces(), 4);
}

// The search will probe from several threads at once, with blocks coming and
// going from a small cache: every answer must be the one a lone prober gets.
TEST(Endings, ConcurrentProbesGiveTheSameAnswers) {
    std::mt19937 random(11);
    std::vector<Absolute> positions;
    std::vector<Outcome> expected;
    for (int i = 0; i < 2000; ++i) {
        positions.push_back(*AbsoluteFromText(RandomSparsePosition(random, 2, 4)));
        expected.push_back(*BuiltTables().Probe(positions.back()));
    }
    const TableSet smallCache({KORVEL_TABLES_DIR}, 1);  // a few blocks per table
    std::atomic<int> wrong{0};
    std::vector<std::thread> probers;
    for (int t = 0; t < 4; ++t)
        probers.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                for (std::size_t i = t; i < positions.size() + t; ++i) {
                    const std::size_t k = i % positions.size();
                    if (smallCache.Probe(positions[k]) != expected[k]) ++wrong;
                }
        });
    for (std::thread& prober : probers) prober.join();
    EXPECT_EQ(wrong, 0);
}

// Three kings against one: the lone king that holds the long diagonal a1-h8
// alone, with its side to move, draws; off it, with the three kings to move,
// it is lost (Petrov's triangle), within 15 moves.
TEST(Endings, ThreeKingsAgainstOneWinOnlyOffTheLongDiagonal) {
    int draws = 0, wins = 0;
    ForEachQuietPosition({0, 1, 0, 3}, [&](const Relative& p) {
        if (!OnLongDiagonal(p.ownKings) || OnLongDiagonal(p.oppKings)) return;
        EXPECT_EQ(BuiltTables().Probe(p)->verdict, Verdict::Draw);
        ++draws;
    });
    ForEachQuietPosition({0, 3, 0, 1}, [&](const Relative& p) {
        if (OnLongDiagonal(p.oppKings)) return;
        const Outcome outcome = *BuiltTables().Probe(p);
        EXPECT_EQ(outcome.verdict, Verdict::Win);
        EXPECT_LE(outcome.plies, 29);
        ++wins;
    });
    EXPECT_GT(draws, 10000);
    EXPECT_GT(wins, 40000);
    // The triangle itself: white kings c1, a3 and e1 (say) against a king on
    // h2 is won; the same lone king on the long diagonal at d4, to move, holds.
    EXPECT_EQ(ProbeText(PositionOf({{"c1", 'W'}, {"a3", 'W'}, {"e1", 'W'}, {"h2", 'B'}}, 'w')).verdict, Verdict::Win);
    EXPECT_EQ(ProbeText(PositionOf({{"c1", 'W'}, {"a3", 'W'}, {"e1", 'W'}, {"d4", 'B'}}, 'b')).verdict, Verdict::Draw);
}

// One king against one: a draw, but for the kings in the corners a1 and h8:
// the side to move must step onto the long diagonal and is taken.
TEST(Endings, OneKingAgainstOneIsADraw) {
    int positions = 0;
    ForEachQuietPosition({0, 1, 0, 1}, [&](const Relative& p) {
        const Outcome outcome = *BuiltTables().Probe(p);
        const SquareMask corners = Bit(SquareAt(0, 1)) | Bit(SquareAt(7, 8));
        const bool shutIn = (p.ownKings | p.oppKings) == corners;
        const Outcome expected = shutIn ? Outcome{Verdict::Loss, 2} : Outcome{Verdict::Draw, 0};
        EXPECT_EQ(outcome, expected);
        ++positions;
    });
    EXPECT_GT(positions, 500);
}

// Two kings against one: the lone king on the long diagonal, to move, always
// draws, and the two kings cannot win in general.
TEST(Endings, TwoKingsAgainstOneIsADrawInGeneral) {
    int draws = 0, all = 0;
    ForEachQuietPosition({0, 1, 0, 2}, [&](const Relative& p) {
        if (OnLongDiagonal(p.ownKings) && !OnLongDiagonal(p.oppKings)) {
            EXPECT_EQ(BuiltTables().Probe(p)->verdict, Verdict::Draw);
        }
    });
    ForEachQuietPosition({0, 2, 0, 1}, [&](const Relative& p) {
        draws += BuiltTables().Probe(p)->verdict == Verdict::Draw;
        ++all;
    });
    EXPECT_GT(draws, all * 3 / 4);
}

TEST(Endings, ManAgainstMan) {
    struct Case {
        const char* what;
        std::string position;
        Outcome outcome;
    };
    const Case cases[] = {
        // The man in front is taken at once.
        {"capture wins", PositionOf({{"c3", 'w'}, {"d4", 'b'}}, 'w'), {Verdict::Win, 1}},
        // Black's man has one move, in front of White's, and is taken.
        {"forced into capture", PositionOf({{"c3", 'w'}, {"a5", 'b'}}, 'b'), {Verdict::Loss, 2}},
        // The opposition: after e3-d4 either step of the black man is taken.
        {"opposition", PositionOf({{"e3", 'w'}, {"d6", 'b'}}, 'w'), {Verdict::Win, 3}},
        // g7-f8 makes a king on the diagonal of the black man's one move.
        {"promotes and catches", PositionOf({{"g7", 'w'}, {"a5", 'b'}}, 'w'), {Verdict::Win, 3}},
        // Both men become kings far apart: one king against one.
        {"both promote", PositionOf({{"h2", 'w'}, {"a7", 'b'}}, 'w'), {Verdict::Draw, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(ProbeText(c.position), c.outcome) << c.what << " " << c.position;
}

// A plain search on the engine's generator: whether the side to move wins, or
// loses, within so many plies. Remembers what it found by key and depth.
class DeepSearch {
public:
    bool Wins(int ply, int depth) {
        if (depth <= 0) return false;
        return Remembered(ply, depth, true, [&] {
            GenerateLegal(ply);
            const std::vector<Move> moves = MovesOfPly(ply);
            for (const Move& m : moves)
                if (After(m, [&] { return Loses(ply + 1, depth - 1); })) return true;
            return false;
        });
    }

    bool Loses(int ply, int depth) {
        return Remembered(ply, depth, false, [&] {
            GenerateLegal(ply);
            const std::vector<Move> moves = MovesOfPly(ply);
            if (moves.empty()) return true;
            if (depth <= 0) return false;
            for (const Move& m : moves)
                if (!After(m, [&] { return Wins(ply + 1, depth - 1); })) return false;
            return true;
        });
    }

private:
    template <typename Search>
    bool After(const Move& m, Search search) {
        const std::uint64_t key = HashKey;
        MakeMove(m);
        const bool result = search();
        UnmakeMove(m);
        HashKey = key;
        return result;
    }

    template <typename Search>
    bool Remembered(int, int depth, bool wins, Search search) {
        const std::uint64_t key = HashKey * 31 + std::uint64_t(depth) * 2 + wins + SideToMove * 7919;
        if (const auto found = memo_.find(key); found != memo_.end()) return found->second;
        const bool result = search();
        memo_[key] = result;
        return result;
    }

    std::unordered_map<std::uint64_t, bool> memo_;
};

TEST(Endings, AgreeWithADeepSearchOnRandomPositionsOfUpToFourPieces) {
    InitPieceKeys();
    std::mt19937 random(4);
    constexpr int Reach = 13;  // plies the search looks ahead
    int decided = 0, draws = 0;
    for (int round = 0; round < 400; ++round) {
        const std::string text = RandomSparsePosition(random, 2, 4, 50);
        const Outcome outcome = ProbeText(text);
        SetPosition(text);
        DeepSearch search;
        if (outcome.verdict == Verdict::Draw) {
            EXPECT_FALSE(search.Wins(0, Reach)) << text;
            EXPECT_FALSE(search.Loses(0, Reach - 1)) << text;
            ++draws;
        } else if (outcome.plies <= Reach) {
            const bool win = outcome.verdict == Verdict::Win;
            // Exactly that far: reached within the distance, not two plies sooner.
            EXPECT_TRUE(win ? search.Wins(0, outcome.plies) : search.Loses(0, outcome.plies)) << text;
            if (outcome.plies >= 2) {
                EXPECT_FALSE(win ? search.Wins(0, outcome.plies - 2) : search.Loses(0, outcome.plies - 2)) << text;
            }
            ++decided;
        } else {
            EXPECT_FALSE(search.Wins(0, Reach) || search.Loses(0, Reach - 1)) << text;
        }
    }
    EXPECT_GT(decided, 50);
    EXPECT_GT(draws, 50);
}

}  // namespace

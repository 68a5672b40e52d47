// The tables' own move generator and position index against the engine.
#include <gtest/gtest.h>

#include <random>

#include "../engine/board_helpers.h"
#include "engine/keys.h"
#include "tables/material.h"
#include "tables/movegen.h"
#include "tables/probe.h"
#include "tables_helpers.h"

using namespace korvel;
using namespace korvel::tables;
using namespace korvel::test;

namespace {

// The tables' moves of a position string, turned back to the board's squares
// when Black is to move.
std::set<BoardMove> TableMovesOf(const std::string& text, bool* captures = nullptr) {
    const std::optional<Absolute> parsed = AbsoluteFromText(text);
    if (!parsed) {
        ADD_FAILURE() << "not a valid position: " << text;
        return {};
    }
    const Absolute board = *parsed;
    const Relative position = ToRelative(board);
    TableMoves moves;
    GenerateMoves(position, moves);
    EXPECT_FALSE(moves.overflow) << text;
    if (captures) *captures = HasCapture(position);
    std::set<BoardMove> out;
    for (const TableMove& m : moves) {
        if (board.whiteToMove)
            out.insert({m.from, m.to, m.captured, m.promotes});
        else
            out.insert({31 - m.from, 31 - m.to, Reverse(m.captured), m.promotes});
    }
    return out;
}

std::string TextOf(const Absolute& a) {
    std::string text(32, '.');
    for (int k = 0; k < 32; ++k) {
        if (a.whiteMen & Bit(k)) text[k] = 'w';
        if (a.whiteKings & Bit(k)) text[k] = 'W';
        if (a.blackMen & Bit(k)) text[k] = 'b';
        if (a.blackKings & Bit(k)) text[k] = 'B';
    }
    return text + (a.whiteToMove ? 'w' : 'b');
}

TEST(TableGenerator, SameMovesAsTheEngineOnRandomSparsePositions) {
    InitPieceKeys();
    std::mt19937 random(20261215);
    int captures = 0, promotions = 0;
    for (int round = 0; round < 30000; ++round) {
        const std::string text = RandomSparsePosition(random, 2, 8);
        SetPosition(text);
        const std::set<BoardMove> engine = EngineMoves();
        bool hasCapture = false;
        ASSERT_EQ(TableMovesOf(text, &hasCapture), engine) << text;
        const bool engineCaptures = !engine.empty() && std::get<2>(*engine.begin()) != 0;
        ASSERT_EQ(hasCapture, engineCaptures) << text;
        captures += engineCaptures;
        for (const BoardMove& m : engine) promotions += std::get<3>(m);
    }
    // The sample must reach the rules that matter, not only quiet moves.
    EXPECT_GT(captures, 3000);
    EXPECT_GT(promotions, 1000);
}

// Positions where the rules are at their subtlest, named for what they test.
TEST(TableGenerator, SameMovesAsTheEngineWhereTheRulesAreSubtle) {
    InitPieceKeys();
    const std::string positions[] = {
        // A man that promotes mid-capture goes on as a king: b6:d8 then on
        // over f6 to g5 or h4.
        PositionOf({{"b6", 'w'}, {"c7", 'b'}, {"f6", 'b'}}, 'w'),
        // A king with landing squares beyond a piece must take one from which
        // it captures again; the piece captured first still blocks.
        PositionOf({{"a1", 'W'}, {"c3", 'b'}, {"f4", 'b'}, {"f6", 'b'}, {"d6", 'b'}}, 'w'),
        // Black men capture backwards too.
        PositionOf({{"d4", 'b'}, {"e5", 'w'}, {"c3", 'w'}, {"h8", 'W'}}, 'b'),
    };
    for (const std::string& text : positions) {
        ASSERT_TRUE(CheckPosition(text).Ok()) << text;
        SetPosition(text);
        const std::set<BoardMove> engine = EngineMoves();
        EXPECT_FALSE(engine.empty()) << text;
        EXPECT_EQ(TableMovesOf(text), engine) << text;
    }
}

TEST(TableGenerator, PlayedMoveIsSeenFromTheOtherSide) {
    // Quiet moves of men and a king, and two promotions: Black, to move next,
    // sees each result turned.
    const std::optional<Absolute> parsed =
        AbsoluteFromText(PositionOf({{"c3", 'w'}, {"e1", 'W'}, {"g7", 'w'}, {"d6", 'b'}, {"h4", 'B'}}, 'w'));
    ASSERT_TRUE(parsed);
    const Absolute board = *parsed;
    const Relative before = ToRelative(board);
    TableMoves moves;
    GenerateMoves(before, moves);
    EXPECT_EQ(moves.count, 7);  // c3: 2, g7: 2, e1: d2, f2, g3
    for (const TableMove& m : moves) {
        Absolute after = board;
        after.whiteToMove = false;
        const SquareMask from = Bit(m.from), to = Bit(m.to);
        if (after.whiteKings & from) {
            after.whiteKings = (after.whiteKings & ~from) | to;
        } else {
            after.whiteMen &= ~from;
            (m.promotes ? after.whiteKings : after.whiteMen) |= to;
        }
        EXPECT_EQ(PlayMove(before, m), ToRelative(after)) << TextOf(after);
    }
}

TEST(TableIndex, EveryIndexOfSmallMaterialsRoundTrips) {
    for (const Material& m : MaterialsUpTo(3)) {
        std::uint64_t positions = 0;
        for (std::uint64_t index = 0; index < TableSize(m); ++index) {
            const std::optional<Relative> p = PositionAt(m, index);
            if (!p) continue;
            ++positions;
            ASSERT_EQ(MaterialOf(*p), m) << m.Name() << " " << index;
            ASSERT_EQ(IndexOf(m, *p), index) << m.Name();
        }
        EXPECT_GT(positions, TableSize(m) / 2) << m.Name();
    }
}

TEST(TableIndex, RandomPositionsOfUpToEightPiecesRoundTrip) {
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        const Relative p = ToRelative(*AbsoluteFromText(RandomSparsePosition(random, 2, 8)));
        const Material m = MaterialOf(p);
        const std::uint64_t index = IndexOf(m, p);
        ASSERT_LT(index, TableSize(m));
        ASSERT_EQ(PositionAt(m, index), p);
    }
}

TEST(TableIndex, MaterialsComeBeforeTheMaterialsTheyLeadTo) {
    const std::vector<Material> order = MaterialsUpTo(5);
    auto place = [&](const Material& m) {
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i] == m) return i;
        return order.size();
    };
    for (const Material& m : order) {
        // A promotion: the mover has a man fewer and a king more, and the
        // opponent is to move.
        if (m.ownMen > 0 && m.oppMen + m.oppKings > 0) {
            const Material promoted{m.oppMen, m.oppKings, std::uint8_t(m.ownMen - 1), std::uint8_t(m.ownKings + 1)};
            EXPECT_LT(place(promoted), place(m)) << m.Name();
        }
    }
    EXPECT_EQ(order.front().Pieces(), 2);
}

}  // namespace

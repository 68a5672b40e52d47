// The opening explorer's collection: what games played from a position and
// how they went, for the side to move there.
#include <gtest/gtest.h>

#include <string>

#include "engine/move.h"
#include "engine/position.h"
#include "files/grown_book.h"
#include "game/gamecollection.h"
#include "game/movelist.h"
#include "notation/fen.h"
#include "notation/gamecheck.h"

namespace korvel {
namespace {

// A and B reach the same position after three plies by two orders; C names
// an opening at its second ply; D starts from a set-up position.
constexpr const char* Fixture = R"([Event "A"]
[Result "1-0"]

1. c3-d4 b6-a5 2. g3-f4 a7-b6 1-0

[Event "B"]
[Result "1/2-1/2"]

1. g3-f4 b6-a5 2. c3-d4 a7-b6 1/2-1/2

[Event "C"]
[Result "0-1"]

1. c3-d4 f6-e5 2. d4xf6 g7xe5 0-1

[Event "D"]
[Result "1/2-1/2"]
[FEN "W:Wc3:Bh8"]

1. c3-d4 h8-g7 1/2-1/2
)";

Position After(const std::string& start, std::initializer_list<const char*> moves) {
    ReplayBoard board;
    board.SetPosition(start);
    std::vector<Move> legal;
    for (const char* text : moves) {
        board.ListLegalMoves(legal);
        bool played = false;
        for (const Move& m : legal)
            if (ScreenMoveText(m) == text) {
                board.Play(m);
                played = true;
                break;
            }
        EXPECT_TRUE(played) << text;
    }
    return board.Position();
}

const Continuation* Row(const std::vector<Continuation>& rows, const char* move) {
    for (const Continuation& c : rows)
        if (ScreenMoveText(c.Played) == move) return &c;
    return nullptr;
}

struct Expected {
    const char* move;
    std::uint32_t wins, draws, losses;
};

TEST(GameCollection, CountsEachMoveForTheSideToMoveAcrossTranspositions) {
    GameCollection collection;
    const CollectionAdded added = collection.AddPdnText(Fixture, "fixture.pdn");
    EXPECT_EQ(added.Games, 4);
    EXPECT_TRUE(added.Problems.empty());
    EXPECT_EQ(collection.Games(), 4u);

    const std::string start = InitialPosition;
    const struct {
        Position position;
        std::vector<Expected> rows;
    } cases[] = {
        {After(start, {}), {{"c3-d4", 1, 0, 1}, {"g3-f4", 0, 1, 0}}},
        // Black to move: A's win for White is Black's loss.
        {After(start, {"c3-d4"}), {{"b6-a5", 0, 0, 1}, {"f6-e5", 1, 0, 0}}},
        // Both orders meet here.
        {After(start, {"c3-d4", "b6-a5", "g3-f4"}), {{"a7-b6", 0, 1, 1}}},
        {After(start, {"g3-f4", "b6-a5", "c3-d4"}), {{"a7-b6", 0, 1, 1}}},
        {After(ReadFen("W:Wc3:Bh8").Position, {"c3-d4"}), {{"h8-g7", 0, 1, 0}}},
    };
    for (const auto& c : cases) {
        const std::vector<Continuation> rows = collection.Continuations(c.position);
        ASSERT_EQ(rows.size(), c.rows.size()) << PositionToString(c.position);
        for (const Expected& e : c.rows) {
            const Continuation* row = Row(rows, e.move);
            ASSERT_NE(row, nullptr) << e.move;
            EXPECT_EQ(row->Results.Wins, e.wins) << e.move;
            EXPECT_EQ(row->Results.Draws, e.draws) << e.move;
            EXPECT_EQ(row->Results.Losses, e.losses) << e.move;
            EXPECT_FALSE(row->BookValue) << e.move;
        }
        // Without a book, the most played first.
        EXPECT_GE(rows.front().Results.Games(), rows.back().Results.Games());
    }
    // The line 1.cd4 fe5 ends in a named opening; b6-a5 alone names none.
    const std::vector<Continuation> rows = collection.Continuations(After(start, {"c3-d4"}));
    ASSERT_TRUE(Row(rows, "f6-e5")->Opening);
    EXPECT_EQ(Row(rows, "f6-e5")->Opening->Russian, "Игра Романычева");
    EXPECT_FALSE(Row(rows, "b6-a5")->Opening);

    // Games added later count with those before.
    collection.AddPdnText(Fixture, "again.pdn");
    const std::vector<Continuation> twice = collection.Continuations(After(start, {}));
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_EQ(Row(twice, "c3-d4")->Results.Wins, 2u);
    EXPECT_EQ(Row(twice, "c3-d4")->Results.Losses, 2u);
    EXPECT_EQ(Row(twice, "g3-f4")->Results.Draws, 2u);
}

TEST(GameCollection, AnUnknownPositionHasNoRows) {
    GameCollection collection;
    collection.AddPdnText(Fixture, "fixture.pdn");
    EXPECT_TRUE(collection.Continuations(After(ReadFen("W:Wa1:Bh8").Position, {})).empty());
    GameCollection empty;
    EXPECT_TRUE(empty.Continuations(After(InitialPosition, {})).empty());
}

TEST(GameCollection, ADamagedGameIsNamedAndTheOthersStillLoad) {
    GameCollection collection;
    const std::string text = std::string(Fixture) + "\n[Event \"E\"]\n[Result \"1-0\"]\n\n1. c3-d5 1-0\n";
    const CollectionAdded added = collection.AddPdnText(text, "mine.pdn");
    EXPECT_EQ(added.Games, 4);
    ASSERT_EQ(added.Problems.size(), 1u);
    EXPECT_NE(added.Problems[0].find("mine.pdn, game 5, line"), std::string::npos) << added.Problems[0];
    EXPECT_EQ(collection.Continuations(After(InitialPosition, {})).size(), 2u);

    const CollectionAdded none = collection.AddPdnText("not a game at all {", "junk.pdn");
    EXPECT_EQ(none.Games, 0);
    ASSERT_EQ(none.Problems.size(), 1u);
    EXPECT_EQ(none.Problems[0].rfind("junk.pdn", 0), 0u) << none.Problems[0];

    const CollectionAdded missing = collection.AddFile("/nonexistent/games.pdn");
    EXPECT_EQ(missing.Games, 0);
    ASSERT_EQ(missing.Problems.size(), 1u);
    EXPECT_NE(missing.Problems[0].find("/nonexistent/games.pdn"), std::string::npos);
    EXPECT_EQ(collection.Games(), 4u);
}

TEST(GameCollection, TheBookOrdersTheMovesAndValuesThem) {
    // A book of the initial position and its children, the children's
    // scores (for the side to move there, Black) falling in the order of
    // the legal moves, so that the last move is the book's best.
    const Position start = After(InitialPosition, {});
    GrownBook book;
    const int root = book.Add(BookKey(start), 0);
    ReplayBoard board;
    board.SetPosition(start);
    std::vector<Move> legal;
    board.ListLegalMoves(legal);
    for (std::size_t k = 0; k < legal.size(); ++k) {
        board.SetPosition(start);
        board.Play(legal[k]);
        book.Add(BookKey(board.Position()), static_cast<std::int16_t>(50 - 10 * static_cast<int>(k)));
    }
    book.MarkExpanded(root);

    GameCollection collection;
    collection.AddPdnText(Fixture, "fixture.pdn");
    const std::vector<Continuation> rows = collection.Continuations(start, &book);
    ASSERT_EQ(rows.size(), legal.size());
    EXPECT_TRUE(SameMove(rows.front().Played, legal.back()));
    for (std::size_t k = 1; k < rows.size(); ++k) EXPECT_GT(*rows[k - 1].BookValue, *rows[k].BookValue);
    // The games' counts stay with their moves.
    EXPECT_EQ(Row(rows, "c3-d4")->Results.Games(), 2u);
    EXPECT_EQ(Row(rows, "a3-b4")->Results.Games(), 0u);
}

}  // namespace
}  // namespace korvel

// The grown book in a game: a random opening of the selective engine is drawn
// from the book's sound moves, the classic engine keeps fly.dat's lines, and
// the computer at full strength plays the book's best move, as any move of
// its own, while a level searches as before.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/generator.h"
#include "engine/move.h"
#include "files/grown_book.h"
#include "flow_fixture.h"
#include "notation/io.h"
#include "position_after.h"

namespace korvel::test {
namespace {

Position After(const Position& position, const char* move) { return PositionAfter(position, move); }

class GrownBookFlow : public Flow {
protected:
    // White's first moves, g3h4 the book's clear best (the reply's score for
    // Black to move is the move's value negated); after c3d4 Black's replies
    // with f6g5 far ahead.
    void WriteBook() {
        Position start;
        SetStartPosition(start);
        GrownBook book;
        book.NodesPerSearch = 1000;
        book.PlyCost = 10;
        book.MarkExpanded(book.Add(BookKey(start), 0));
        const std::pair<const char*, std::int16_t> white[] = {{"a3b4", 30}, {"c3b4", 20}, {"c3d4", 15}, {"e3d4", 25},
                                                              {"e3f4", 30}, {"g3f4", 28}, {"g3h4", -40}};
        for (const auto& [move, score] : white) book.Add(BookKey(After(start, move)), score);
        const Position afterC3d4 = After(start, "c3d4");
        book.MarkExpanded(book.Find(BookKey(afterC3d4)));
        const std::pair<const char*, std::int16_t> black[] = {{"b6a5", 30}, {"b6c5", 30},  {"d6c5", 30}, {"d6e5", 30},
                                                              {"f6e5", 30}, {"f6g5", -50}, {"h6g5", 30}};
        for (const auto& [move, score] : black) book.Add(BookKey(After(afterC3d4, move)), score);
        path_ = (folder_ / "book.bin").string();
        book.Write(path_);
        ASSERT_EQ(game_.LoadGrownBook(path_), "");
    }
    std::string path_;
};

TEST_F(GrownBookFlow, TheComputerAtFullStrengthPlaysTheBooksBestMoveAndShowsNoLine) {
    WriteBook();
    GameSettings settings = ComputerPlays(0);
    settings.MaxDepth = 6;
    game_.NewGame(settings);
    ComputerMoves();
    EXPECT_EQ(MoveToLongText(game_.Record()[0].NextMove), "g3h4");
    EXPECT_TRUE(view_.searchLines.empty()) << "a book move is no search to show";

    // Out of the book the computer searches as ever.
    Play("b6a5");
    ComputerMoves();
    EXPECT_FALSE(view_.searchLines.empty());
}

TEST_F(GrownBookFlow, ALevelAndTheClassicEngineSearchInsteadOfPlayingTheBook) {
    WriteBook();
    for (const bool classic : {false, true}) {
        GameSettings settings = ComputerPlays(0);
        settings.MaxDepth = 6;
        settings.Level = classic ? 0 : 1;
        settings.ClassicEngine = classic;
        game_.NewGame(settings);
        view_.searchLines.clear();
        ComputerMoves();
        EXPECT_FALSE(view_.searchLines.empty()) << "classic " << classic;
    }
}

TEST_F(GrownBookFlow, ARandomOpeningOfTheSelectiveEngineFollowsTheBooksSoundMoves) {
    WriteBook();
    GameSettings settings = NobodyPlays();
    settings.RandomOpening = 1;
    Position start;
    SetStartPosition(start);
    for (int seed = 1; seed <= 6; ++seed) {
        game_.SeedRandomOpenings(static_cast<std::uint64_t>(seed));
        game_.NewGame(settings);
        // g3h4 is the only sound first move; the book ends after it.
        EXPECT_EQ(PositionToString(game_.Shown()), PositionToString(After(start, "g3h4"))) << "seed " << seed;
    }
}

TEST_F(GrownBookFlow, ADamagedBookIsRefusedWithItsFaultAndThePlayGoesOnWithout) {
    WriteBook();
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << "not a book";
    EXPECT_NE(game_.LoadGrownBook(path_), "");
    EXPECT_TRUE(game_.Grown().Empty());
    GameSettings settings = ComputerPlays(0);
    settings.MaxDepth = 4;
    game_.NewGame(settings);
    ComputerMoves();
    EXPECT_FALSE(view_.searchLines.empty());
}

}  // namespace
}  // namespace korvel::test

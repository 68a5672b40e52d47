// Move input on the board: the choice among captures that end on one square,
// with and without pinning the route, and that every capture can be entered.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "../test_board.h"
#include "engine/board_helpers.h"
#include "engine/move.h"
#include "engine/position.h"
#include "game/moveinput.h"
#include "notation/io.h"
#include "notation/pdn.h"
#include "search/sort.h"

using namespace korvel;
using korvel::test::CellOf;

namespace {

// The legal moves of the test board, as ply 0's list holds them.
std::span<const Move> LegalMovesShown() { return {MoveList + 1, static_cast<std::size_t>(MoveListEnd[0])}; }

// A white king on d6 takes b4, b2, e3 and g3 to h2, landing on a3, c1 and f4
// between, or g3 alone.
constexpr const char* KingTwoRoutes = ".........W......b.....bbb.......w";
// A white man on b6 takes c5, e5 and g5 to h4, or c7, is crowned on d8 and
// flies over g5 to h4.
constexpr const char* ManTwoRoutes = "...b.b..w....bbb................w";
// A white king on b4 takes c5, g7, f4 and c3 round the board and back, or
// the same pieces the other way round.
constexpr const char* KingRoundTheBoard = ".......b.....b..W.b..b..........w";
// A white king on c3 flies straight over e5 and g7 to h8; or takes d2, g3,
// g5 and g7 on a longer way round to h8, passing e5 by.
constexpr const char* KingStraightFlight = ".b.....b......bb..b..W.b.b......w";

// The position turned half round with the colours changed: what Black sees
// of the same choice.
std::string Mirrored(const std::string& position) {
    std::string mirrored(position.rbegin() + 1, position.rend());
    for (char& c : mirrored) {
        const char swapped = c == 'w' ? 'b' : c == 'b' ? 'w' : c == 'W' ? 'B' : c == 'B' ? 'W' : c;
        c = swapped;
    }
    return mirrored + (position[32] == 'w' ? 'b' : 'w');
}

std::string MirroredSquare(const std::string& square) {
    return {static_cast<char>('a' + 'h' - square[0]), static_cast<char>('1' + '8' - square[1])};
}

// A move text with every square mirrored.
std::string MirroredText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= 'a' && text[i] <= 'h') {
            out += MirroredSquare(text.substr(i, 2));
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The cells a PDN move text names, in order (c3xe5xg3).
std::vector<int> SquaresOf(const std::string& text) {
    std::vector<int> cells;
    for (std::size_t i = 0; i + 1 < text.size(); i += 3) cells.push_back(CellOf(text.substr(i, 2)));
    return cells;
}

class Input : public ::testing::Test {
protected:
    // Sets the position up as the game does and selects the piece on from.
    void SelectOn(const std::string& position, const std::string& from) {
        SetPosition(position);
        GenerateMoves(0);
        input_.Select(GameBoard, LegalMovesShown(), static_cast<std::uint8_t>(CellOf(from)));
    }
    MoveInput::Click ClickOn(const std::string& square) {
        played_ = Move{};
        return input_.ClickOn(GameBoard, static_cast<std::uint8_t>(CellOf(square)), played_);
    }
    std::string Played() const { return MoveToLongText(played_); }

    MoveInput input_;
    Move played_{};
};

TEST_F(Input, TheRouteToASquareIsTheOneTakingMostUnlessThePlayerPinsAnother) {
    struct Case {
        const char* what;
        std::string position;
        const char* from;
        std::vector<std::string> clicks;  // all but the last pin; the last plays
        const char* played;
    };
    const std::vector<Case> cases = {
        {"king, nothing pinned", KingTwoRoutes, "d6", {"h2"}, "d6:b4:b2:e3:g3:h2"},
        {"king, the piece of the short route", KingTwoRoutes, "d6", {"g3", "h2"}, "d6:g3:h2"},
        {"king, one landing of the long route", KingTwoRoutes, "d6", {"c1", "h2"}, "d6:b4:b2:e3:g3:h2"},
        {"king, all landings of the long route", KingTwoRoutes, "d6", {"a3", "c1", "f4", "h2"}, "d6:b4:b2:e3:g3:h2"},
        {"man, nothing pinned", ManTwoRoutes, "b6", {"h4"}, "b6:c5:e5:g5:h4"},
        {"man, the square it is crowned on", ManTwoRoutes, "b6", {"d8", "h4"}, "b6:c7:g5:h4"},
        {"man, the first piece of the other route", ManTwoRoutes, "b6", {"c7", "h4"}, "b6:c7:g5:h4"},
        {"man, a landing and then a piece", ManTwoRoutes, "b6", {"d4", "g5", "h4"}, "b6:c5:e5:g5:h4"},
        // Black's choice, as it is made on the board turned for Black.
        {"Black, nothing pinned", Mirrored(ManTwoRoutes), "g3", {"a5"}, "g3:f4:d4:b4:a5"},
        {"Black, the square it is crowned on", Mirrored(ManTwoRoutes), "g3", {"e1", "a5"}, "g3:f2:b4:a5"},
        {"king, nothing pinned before a straight flight", KingStraightFlight, "c3", {"h8"}, "c3:d2:g3:g5:g7:h8"},
        // g7 alone names the straight flight: e5 lies on the way to it.
        {"king, only the later piece of its straight flight", KingStraightFlight, "c3", {"g7", "h8"}, "c3:e5:g7:h8"},
        // Back to its own square: a click on the king itself ends the capture.
        {"king round the board", KingRoundTheBoard, "b4", {"b4"}, "b4:c5:g7:f4:c3:b4"},
        // The same pieces the other way leave the same position: one move,
        // recorded as the first route.
        {"king round the board the other way", KingRoundTheBoard, "b4", {"c3", "f4", "b4"}, "b4:c5:g7:f4:c3:b4"},
    };
    ASSERT_EQ(MirroredText("b6:c7:g5:h4"), "g3:f2:b4:a5");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectOn(c.position, c.from);
        for (std::size_t i = 0; i + 1 < c.clicks.size(); ++i) {
            ASSERT_EQ(ClickOn(c.clicks[i]), MoveInput::Click::Pinned) << c.clicks[i];
            EXPECT_EQ(input_.PinnedCount, static_cast<int>(i + 1));
        }
        const std::uint8_t last = static_cast<std::uint8_t>(CellOf(c.clicks.back()));
        const int shown = input_.ChooseTarget(last);
        ASSERT_NE(shown, 0) << "the markers under the mouse show the move the click plays";
        EXPECT_EQ(MoveToLongText(input_.TargetMoveCopies[shown]), c.played);
        ASSERT_EQ(ClickOn(c.clicks.back()), MoveInput::Click::Move);
        EXPECT_EQ(Played(), c.played);
    }
}

// A black king on a1 takes b2, then b4, c7, e7 and e5 either way round, and
// both ways may land on c3: two routes of the generator, one move for the
// player, who must never be asked to pick between them.
TEST_F(Input, RoutesRoundTheSamePiecesToTheSameSquareAreOneMove) {
    constexpr const char* KingEitherWay = "....bww.......Wbw..w....w.b.B...b";
    ASSERT_EQ(KingEitherWay, test::PositionOf({{"a1", 'B'},
                                               {"b2", 'w'},
                                               {"b4", 'w'},
                                               {"c7", 'w'},
                                               {"e7", 'w'},
                                               {"e5", 'W'},
                                               {"h4", 'w'},
                                               {"a7", 'b'},
                                               {"g5", 'b'},
                                               {"f2", 'b'}},
                                              'b'));
    SelectOn(KingEitherWay, "a1");
    ASSERT_EQ(input_.TargetCount, 5) << "the generator's routes";
    std::vector<std::string> offered;
    for (int n = 1; n <= input_.TargetCount; ++n) {
        const std::string text = MoveToLongText(input_.TargetMoveCopies[n]);
        if (std::find(offered.begin(), offered.end(), text) == offered.end()) offered.push_back(text);
    }
    EXPECT_EQ(offered, (std::vector<std::string>{"a1:b2:b4:c7:e7:e5:d4", "a1:b2:b4:c7:e7:e5:c3", "a1:b2:e5:e7:c7:b4:d2",
                                                 "a1:b2:e5:e7:c7:b4:e1"}));

    ASSERT_EQ(ClickOn("c3"), MoveInput::Click::Move);
    EXPECT_EQ(Played(), "a1:b2:b4:c7:e7:e5:c3");
    // Either way round may be pinned; the move is the same.
    for (const std::vector<const char*>& pins :
         {std::vector<const char*>{"b4", "c7"}, std::vector<const char*>{"e5", "e7", "c7", "b4"}}) {
        input_.Select(GameBoard, LegalMovesShown(), static_cast<std::uint8_t>(CellOf("a1")));
        for (const char* pin : pins) ASSERT_EQ(ClickOn(pin), MoveInput::Click::Pinned) << pin;
        EXPECT_EQ(input_.PinnedCount, static_cast<int>(pins.size()));
        ASSERT_EQ(ClickOn("c3"), MoveInput::Click::Move);
        EXPECT_EQ(Played(), "a1:b2:b4:c7:e7:e5:c3");
    }
}

std::uint64_t CellsOf(std::initializer_list<const char*> squares) {
    std::uint64_t cells = 0;
    for (const char* square : squares) cells |= std::uint64_t{1} << CellOf(square);
    return cells;
}

TEST_F(Input, PinningNarrowsTheMarkedPiecesAndAClickElsewhereUndoesIt) {
    SelectOn(ManTwoRoutes, "b6");
    EXPECT_EQ(input_.CandidateCaptures(), CellsOf({"c5", "e5", "g5", "c7"}));
    ASSERT_EQ(ClickOn("d8"), MoveInput::Click::Pinned);
    EXPECT_EQ(input_.PinnedCells[0], CellOf("d8"));
    EXPECT_EQ(input_.CandidateCaptures(), CellsOf({"c7", "g5"}));

    SelectOn(KingTwoRoutes, "d6");

    // A square nothing passes: a beep, and the pinning is gone; the
    // selection stays.
    EXPECT_EQ(ClickOn("a7"), MoveInput::Click::NoTarget);
    EXPECT_EQ(input_.PinnedCount, 0);
    EXPECT_EQ(input_.SelectedFrom, CellOf("d6"));
    ASSERT_EQ(ClickOn("g3"), MoveInput::Click::Pinned);
    input_.ClearPins();  // Escape
    ASSERT_EQ(ClickOn("h2"), MoveInput::Click::Move);
    EXPECT_EQ(Played(), "d6:b4:b2:e3:g3:h2");

    // A click off the pinned route counts as if nothing were pinned.
    SelectOn(KingRoundTheBoard, "b4");
    ASSERT_EQ(ClickOn("c3"), MoveInput::Click::Pinned);
    ASSERT_EQ(ClickOn("h2"), MoveInput::Click::Move);
    EXPECT_EQ(Played(), "b4:c5:f4:h2");

    // A new selection starts unpinned; another own piece is still selected.
    ASSERT_EQ(ClickOn("c3"), MoveInput::Click::Pinned);
    input_.Select(GameBoard, LegalMovesShown(), static_cast<std::uint8_t>(CellOf("b4")));
    EXPECT_EQ(input_.PinnedCount, 0);
    SelectOn(InitialPosition, "c3");
    EXPECT_EQ(ClickOn("e3"), MoveInput::Click::Select);
    EXPECT_EQ(ClickOn("c3"), MoveInput::Click::NoTarget) << "the selected man itself";
    EXPECT_EQ(ClickOn("f6"), MoveInput::Click::NoTarget) << "a piece no capture takes";
    ASSERT_EQ(ClickOn("d4"), MoveInput::Click::Move);
    EXPECT_EQ(Played(), "c3d4");
    input_.Clear();
    EXPECT_EQ(ClickOn("d4"), MoveInput::Click::Ignored);
}

// Every capture can be entered: by the pieces it takes, in order, then its
// last square; and by the landings its full PDN text names, then its last
// square, where none of them is the end of another route.
TEST_F(Input, EveryCaptureOfRandomPositionsCanBeEnteredByClicks) {
    std::mt19937 random(20240611);
    int shared = 0, byLandings = 0;
    for (int round = 0; round < 100000; ++round) {
        SetPosition(test::RandomPosition(random));
        GenerateMoves(0);
        const std::vector<Move> moves = test::MovesOfPly(0);
        for (const Move& route : moves) {
            bool sharesItsSquare = false, landingEndsARoute = false;
            for (const Move& other : moves)
                if (other.From == route.From && other.To == route.To && MoveToLongText(other) != MoveToLongText(route))
                    sharesItsSquare = true;
            if (!sharesItsSquare) continue;
            ++shared;
            const std::string text = MoveToLongText(route);
            SCOPED_TRACE(PositionToString() + " " + text);

            std::vector<int> pieces(route.Captured, route.Captured + route.CaptureCount);
            std::vector<int> landings;
            const std::vector<int> written = SquaresOf(PdnMoveText(GameBoard, route));
            for (std::size_t i = 1; i + 1 < written.size(); ++i) {
                landings.push_back(written[i]);
                for (const Move& other : moves)
                    if (other.From == route.From && other.To == written[i]) landingEndsARoute = true;
            }
            // A text without landings stands for every route to the same
            // position; the pieces tell those apart.
            const bool landingsNamed = written.size() > 2;
            for (const std::vector<int>* clicks : {&pieces, &landings}) {
                if (clicks == &landings && (landingEndsARoute || !landingsNamed)) continue;
                byLandings += clicks == &landings;
                input_.Select(GameBoard, LegalMovesShown(), route.From);
                for (int cell : *clicks) ASSERT_EQ(ClickOn(SquareNames[cell]), MoveInput::Click::Pinned);
                ASSERT_EQ(ClickOn(SquareNames[route.To]), MoveInput::Click::Move);
                EXPECT_EQ(Played(), MoveToLongText(*std::find_if(moves.begin(), moves.end(), [&](const Move& m) {
                              return SameOutcome(m, route);
                          })));
            }
        }
    }
    EXPECT_GT(shared, 2000) << "the positions hold enough shared squares to say something";
    EXPECT_GT(byLandings, shared / 2);
}

}  // namespace

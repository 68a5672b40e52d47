// The squares a move is shown passing through: its start, each landing
// between captures, its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../test_board.h"
#include "engine/generator.h"
#include "engine/position.h"
#include "game/movepath.h"
#include "notation/io.h"

using namespace korvel;

namespace {

std::vector<std::string> PathNames(const MovePath& path) {
    std::vector<std::string> names;
    for (int k = 0; k < path.Count; ++k) names.emplace_back(SquareNames[path.Cells[static_cast<std::size_t>(k)]]);
    return names;
}

// The path of the legal move of a position whose long text is given.
std::vector<std::string> PathOfMove(const std::string& position, const std::string& longText) {
    SetPosition(position);
    GenerateMoves(0);
    for (int i = 1; i <= MoveListEnd[0]; ++i)
        if (MoveToLongText(MoveList[i]) == longText) return PathNames(PathOf(MoveList[i]));
    ADD_FAILURE() << "no move " << longText;
    return {};
}

TEST(MovePath, EachCaptureLandsBeyondItsPieceAndTheNextPieceIsInReachFromThere) {
    struct Case {
        const char* position;
        const char* move;
        std::vector<std::string> path;
    };
    const Case cases[] = {
        {InitialPosition, "c3d4", {"c3", "d4"}},
        // A man on b6 takes c5, e5 and g5, landing on d4 and f6 between.
        {"...b.b..w....bbb................w", "b6:c5:e5:g5:h4", {"b6", "d4", "f6", "h4"}},
        // A white king on d6 takes b4, b2, e3 and g3: landings a3, c1, f4.
        {".........W......b.....bbb.......w", "d6:b4:b2:e3:g3:h2", {"d6", "a3", "c1", "f4", "h2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(PathOfMove(c.position, c.move), c.path) << c.move;
}

}  // namespace

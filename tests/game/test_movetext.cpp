// The moves as the windows write them: a dash between the squares of a quiet
// move, a colon before each square a capture lands on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../test_board.h"
#include "engine/generator.h"
#include "engine/position.h"
#include "game/movelist.h"
#include "notation/io.h"

using namespace korvel;

namespace {

// The legal move of a position whose long text (the captured squares) is given.
Move MoveOf(const std::string& position, const std::string& longText) {
    SetPosition(position);
    GenerateMoves(0);
    for (int i = 1; i <= MoveListEnd[0]; ++i)
        if (MoveToLongText(MoveList[i]) == longText) return MoveList[i];
    ADD_FAILURE() << "no move " << longText << " in " << position;
    return Move{};
}

// A capture written with the pieces it takes reads like an impossible path
// (c7:b6:b4:c3); on screen every capture names where it lands instead.
TEST(ScreenMoveText, QuietMovesTakeADashAndCapturesNameTheirLandings) {
    struct Case {
        const char* position;
        const char* move;  // the long text, to find the move
        const char* shown;
    };
    const Case cases[] = {
        {InitialPosition, "c3d4", "c3-d4"},
        // A white man on c3 takes d4.
        {".................b...w..........w", "c3:d4:e5", "c3:e5"},
        // A white man on b6 takes c5 backwards, then e5 and g5, landing on d4
        // and f6 between.
        {"...b.b..w....bbb................w", "b6:c5:e5:g5:h4", "b6:d4:f6:h4"},
        // A white king on d6 takes b4, b2, e3 and g3, turning on a3, c1, f4.
        {".........W......b.....bbb.......w", "d6:b4:b2:e3:g3:h2", "d6:a3:c1:f4:h2"},
        // A king on a1 takes c3 and runs on to f6, the one square from which
        // it can go on to take e7.
        {"......b..............b......W...w", "a1:c3:e7:d8", "a1:f6:d8"},
        // A man on b6 takes c7, is crowned on d8 and takes f6 as a king, far beyond.
        {".....b..w.b.....................w", "b6:c7:f6:h4", "b6:d8:h4"},
    };
    for (const Case& c : cases) EXPECT_EQ(ScreenMoveText(MoveOf(c.position, c.move)), c.shown) << c.move;
}

}  // namespace

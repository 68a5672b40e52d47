// Tests' shorthand for a position a move later: the legal move of position
// with this long text (MoveToLongText), made; a test failure when there is
// none.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/generator.h"
#include "engine/move.h"
#include "engine/position.h"
#include "notation/io.h"

namespace korvel {

inline Position PositionAfter(Position position, const char* move) {
    const auto stack = std::make_unique<MoveStack>();
    GenerateLegal(position, *stack, 0);
    for (int i = 1; i <= stack->MoveListEnd[0]; ++i)
        if (MoveToLongText(stack->MoveList[i]) == move) {
            MakeMove(position, stack->MoveList[i]);
            return position;
        }
    ADD_FAILURE() << move << " is no legal move";
    return position;
}

}  // namespace korvel

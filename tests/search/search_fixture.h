// Shared helpers for the search tests: positions from piece lists and a
// clean engine state per test.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/keys.h"
#include "engine/position.h"
#include "search/hash.h"
#include "search/history.h"
#include "search/think.h"
#include "search/utils.h"

namespace korvel::testing {

// Pieces as "wc3" (white man), "Wc3" (white king), "bd4", "Bd4"; side 'w' or 'b'.
inline std::string Position(std::initializer_list<const char*> pieces, char side) {
    std::string text(32, '.');
    for (const char* piece : pieces) {
        const std::string square = piece + 1;
        for (int k = 0; k < 32; ++k)
            if (square == SquareNames[PlayableCells[k]]) text[k] = piece[0];
    }
    return text + side;
}

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        RandSeed(42);
        DrawPieceKeys();
        HashSizeMB = 16;
        InitHashTable();
        ClearHistory();
        HashFrom = HashTo = 0;
        StopSearch = false;
        AnalysisMode = false;
        NodeCount = 0;
        TimeBudget = 1'000'000;
        ControlMode = 2;
        MaxDepth = 99;
        ThinkClock = 0;
        StartThinkTimer();
    }
    void TearDown() override {
        InstallEngineHost(nullptr);
        SetMonotonicClock(nullptr);
    }
};

}  // namespace korvel::testing

// Quiet positions from self-play games, each labelled with its game's
// result: the fit's data. Quiet means neither side has a capture, so the
// static evaluation sees what the position is worth and not an exchange
// half made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/pieces_and_moves.h"
#include "engine/position.h"
#include "tune/selfplay.h"

namespace korvel::tune {

struct LabelledPosition {
    std::string Position;  // 33-character position string
    GameEnd End = GameEnd::Draw;
};

// "POSITION RESULT", RESULT one of 1-0 0-1 1/2 (White's view).
std::string PositionLine(const LabelledPosition& position);
bool ReadPositionLine(const std::string& line, LabelledPosition& position);

// Whether neither the side to move nor the other side could capture.
bool IsQuiet(const Position& position, MoveStack& moves);

// The quiet positions of a game after its random plies and `skipPlies`
// more: the opening is the book's and chance's, not the engine's.
std::vector<LabelledPosition> QuietPositions(const SelfPlayGame& game, int skipPlies);

// The network's data: a position the side to move has no capture in (where
// the search calls the evaluation), its game's result and the score the
// search that played from it gave, for the side to move.
struct ScoredPosition {
    std::string Position;
    GameEnd End = GameEnd::Draw;
    std::int32_t Score = 0;
};

// "POSITION RESULT SCORE".
std::string ScoredPositionLine(const ScoredPosition& position);

// The scored positions of a game after its random plies and `skipPlies`
// more; a ply without a score, or with a won or lost one (the search saw the
// end: no evaluation's business), is left out. A game without scores has
// none.
std::vector<ScoredPosition> ScoredPositions(const SelfPlayGame& game, int skipPlies);

}  // namespace korvel::tune

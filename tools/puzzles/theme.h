// What kind of combination a proved line is, and how hard it is to find.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/move.h"
#include "engine/position.h"
#include "puzzles/proof.h"

namespace korvel::puzzles {

// Told apart on the line itself, in this order (the first that fits):
//   ending        the start lies within the endgame tables, which prove it;
//   lock          the line leaves the defender with pieces but no move (in
//                 Russian draughts a side without a move has lost), or at a
//                 turn of the defender within the line it has no capture and
//                 only moves each of which lets the solver capture at once
//                 (every move gives a piece away: as good as locked);
//   shot          the solver's material falls below what it had at the start
//                 (men given away) and a later capture of the solver takes
//                 two or more pieces at once: the «удар»;
//   breakthrough  a man of the solver is crowned on the line;
//   other         material won some other way (a plain attack, a fork).
enum class Theme { Ending, Lock, Shot, Breakthrough, Other };
constexpr int ThemeCount = 5;

std::string_view ThemeName(Theme theme);
std::optional<Theme> ThemeNamed(std::string_view name);

Theme ThemeOf(const Position& start, const std::vector<Move>& line, bool ending);

// The iterative deepening that measures a puzzle's difficulty goes this far;
// a solution it has not settled on by then counts as found one ply deeper.
constexpr int DeepDepth = 12;
// What "a quick search" is: a puzzle whose solution a search of this depth
// already finds (and keeps at every depth after it) is too easy to keep.
constexpr int QuickDepth = 2;
constexpr int BandCount = 5;

// The shallowest depth from which the classic search's best move is the
// solution's first move at every depth to DeepDepth, with a winning score
// (any score for an ending, whose win the search without tables does not
// see as a score); DeepDepth + 1 when it never settles on it.
int FoundDepth(const std::vector<Prover::Iteration>& iterations, const Move& first, std::int32_t wins, bool ending);

// The difficulty band, 1 (easiest) to BandCount, of a found depth.
int BandOfDepth(int foundDepth);

}  // namespace korvel::puzzles

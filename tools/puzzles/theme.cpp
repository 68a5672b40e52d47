#include "puzzles/theme.h"

namespace korvel::puzzles {

namespace {

constexpr std::string_view ThemeNames[ThemeCount] = {"ending", "lock", "shot", "breakthrough", "other"};

// Whether the defender, to move, is locked: pieces but no move, or no
// capture and every move giving the solver a capture.
bool Locked(const Position& position) {
    const std::vector<Move> moves = LegalMoves(position);
    const int pieces = position.SideToMove == 0 ? position.WhiteCount : position.BlackCount;
    if (moves.empty()) return pieces > 0;
    if (moves.front().CaptureCount > 0) return false;
    Position work = position;
    for (const Move& m : moves) {
        MakeMove(work, m);
        const bool gives = HasCapture(work);
        UnmakeMove(work, m);
        work.HashKey = position.HashKey;
        if (!gives) return false;
    }
    return true;
}

}  // namespace

std::string_view ThemeName(Theme theme) { return ThemeNames[static_cast<int>(theme)]; }

std::optional<Theme> ThemeNamed(std::string_view name) {
    for (int i = 0; i < ThemeCount; ++i)
        if (ThemeNames[i] == name) return static_cast<Theme>(i);
    return std::nullopt;
}

Theme ThemeOf(const Position& start, const std::vector<Move>& line, bool ending) {
    if (ending) return Theme::Ending;
    const int solver = start.SideToMove;
    const std::int32_t startMaterial = MaterialFor(start, solver);
    Position pos = start;
    bool locked = false, gaveAway = false, shot = false, crowned = false;
    for (std::size_t ply = 0; ply < line.size(); ++ply) {
        const Move& m = line[ply];
        const bool solverTurn = ply % 2 == 0;
        if (!solverTurn && Locked(pos)) locked = true;
        if (solverTurn) {
            if (m.Promotes != 0) crowned = true;
            if (m.CaptureCount >= 2 && gaveAway) shot = true;
        }
        MakeMove(pos, m);
        if (MaterialFor(pos, solver) < startMaterial) gaveAway = true;
    }
    // After the last move only a defender with no move at all counts: one
    // whose every move gives a piece away is how many a plain gain looks.
    const int defenderPieces = pos.SideToMove == 0 ? pos.WhiteCount : pos.BlackCount;
    if (line.size() % 2 == 1 && defenderPieces > 0 && LegalMoves(pos).empty()) locked = true;
    if (locked) return Theme::Lock;
    if (shot) return Theme::Shot;
    if (crowned) return Theme::Breakthrough;
    return Theme::Other;
}

int FoundDepth(const std::vector<Prover::Iteration>& iterations, const Move& first, std::int32_t wins, bool ending) {
    const int last = static_cast<int>(iterations.size()) - 1;
    int found = last + 1;
    for (int d = last; d >= 1; --d) {
        const Prover::Iteration& at = iterations[static_cast<std::size_t>(d)];
        if (!at.reported || !SameOutcome(at.move, first) || (!ending && at.score < wins)) break;
        found = d;
    }
    return found;
}

int BandOfDepth(int foundDepth) {
    // Two plies a band from the first depth past the quick search: 3-4, 5-6,
    // 7-8, 9-10, and 11 on (the deepest the measure goes, and beyond).
    const int band = (foundDepth - QuickDepth + 1) / 2;
    return band < 1 ? 1 : band > BandCount ? BandCount : band;
}

}  // namespace korvel::puzzles

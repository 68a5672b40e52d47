#include "game/moveinput.h"

#include <algorithm>
#include <bit>

#include "engine/move.h"
#include "engine/position.h"

namespace korvel {

namespace {

constexpr int Steps[4] = {-5, -4, 4, 5};

bool BelongsToSideToMove(const Position& board, std::uint8_t piece) {
    return (piece & (board.SideToMove == 0 ? WhiteBit : BlackBit)) != 0;
}

constexpr std::uint64_t Bit(int cell) { return std::uint64_t{1} << cell; }

// The board as a capture from `from` sees it: the piece has left its square,
// and the pieces it takes stay where they are until the move is over.
bool Blocked(const Position& board, int cell, int from) { return cell != from && board.Board[cell] != Empty; }

// The first taken square from cell along step.
int FirstBlockedAlong(const Position& board, int cell, int step, int from) {
    int x = cell + step;
    while (!Blocked(board, x, from)) x += step;
    return x;
}

// The step along which target lies first from cell; 0 when none.
int StepTowards(const Position& board, int cell, int target, int from) {
    for (int step : Steps)
        if (FirstBlockedAlong(board, cell, step, from) == target) return step;
    return 0;
}

// The squares a piece may land on behind the piece at `taken`, coming from
// `at`, to go on to take the one at `next`. A man lands right behind the
// piece it takes; a king anywhere behind it from where the next piece lies
// open on a diagonal: one square where it turns, the whole stretch up to that
// piece where it flies on straight. Read with a king's reach, both come out
// right. On return `at` is one of them, and `straight` tells whether the
// piece goes on in the same direction.
std::uint64_t LandingsBetween(const Position& board, int& at, int taken, int next, int from, bool& straight) {
    const int step = StepTowards(board, at, taken, from);
    std::uint64_t squares = 0;
    for (int x = taken + step; step != 0 && !Blocked(board, x, from); x += step) {
        const int onward = StepTowards(board, x, next, from);
        if (onward == 0) continue;
        if (squares == 0) straight = onward == step;
        squares |= Bit(x);
    }
    if (squares != 0) at = std::countr_zero(squares);
    return squares;
}

}  // namespace

void MoveInput::WorkOutWay(const Position& board, int n) {
    const Move& m = TargetMoveCopies[n];
    CaptureWay& way = ways_[n];
    way.Parts = 0;
    way.Straight = 0;
    int at = m.From;
    for (int k = 0; k < m.CaptureCount; ++k) {
        way.Squares[way.Parts++] = Bit(m.Captured[k]);
        if (k + 1 == m.CaptureCount) break;
        bool straight = false;
        const std::uint64_t squares = LandingsBetween(board, at, m.Captured[k], m.Captured[k + 1], m.From, straight);
        if (squares == 0) return;
        if (straight) way.Straight |= 1u << way.Parts;
        way.Squares[way.Parts++] = squares;
    }
}

void MoveInput::Select(const Position& board, std::span<const Move> legal, std::uint8_t cell) {
    SelectedFrom = cell;
    TargetCount = 0;
    PinnedCount = 0;
    for (int i = 1; i <= static_cast<int>(legal.size()); ++i) {
        const Move& m = legal[static_cast<std::size_t>(i - 1)];
        if (m.From != cell || TargetCount == MaxTargets) continue;
        ++TargetCount;
        TargetCells[TargetCount] = m.To;
        TargetMoves[TargetCount] = i;
        TargetMoveCopies[TargetCount] = m;
        WorkOutWay(board, TargetCount);
        // A route round the same pieces the other way is the same move: its
        // way may be pinned like any other, but it plays the first route,
        // the one a game file's short text reads back as.
        for (int n = 1; n < TargetCount; ++n)
            if (SameOutcome(TargetMoveCopies[n], m)) {
                TargetMoves[TargetCount] = TargetMoves[n];
                TargetMoveCopies[TargetCount] = TargetMoveCopies[n];
                break;
            }
    }
}

void MoveInput::Clear() {
    SelectedFrom = 0;
    TargetCount = 0;
    PinnedCount = 0;
}

void MoveInput::ClearPins() { PinnedCount = 0; }

bool MoveInput::FitsPins(int n, std::uint8_t extra) const {
    const CaptureWay& way = ways_[n];
    int part = 0;
    auto passes = [&](std::uint8_t cell) {
        while (part < way.Parts && (way.Squares[part] & Bit(cell)) == 0) ++part;
        if (part == way.Parts) return false;
        ++part;
        return true;
    };
    for (int p = 0; p < PinnedCount; ++p)
        if (!passes(PinnedCells[p])) return false;
    return extra == 0 || passes(extra);
}

int MoveInput::CapturesNamedIndirectly(int n) const {
    const CaptureWay& way = ways_[n];
    int fewest = NotNamedInFull;
    std::array<int, MaxPins> partOf{};
    // Every way the pins fit the route in order; a square rarely lies in
    // more than one part, so there are few.
    auto tryFrom = [&](auto& self, int pin, int firstPart) -> void {
        if (pin == PinnedCount) {
            fewest = std::min(fewest, IndirectlyNamed(way, partOf));
            return;
        }
        for (int part = firstPart; part < way.Parts; ++part) {
            if ((way.Squares[part] & Bit(PinnedCells[pin])) == 0) continue;
            partOf[pin] = part;
            self(self, pin + 1, part + 1);
        }
    };
    tryFrom(tryFrom, 0, 0);
    return fewest;
}

int MoveInput::IndirectlyNamed(const CaptureWay& way, const std::array<int, MaxPins>& partOf) const {
    // Parts alternate: capture 0, landing, capture 1, ... A capture is named
    // by a pin on its piece or on a landing beside it, and, where the piece
    // flies straight on between two captures, by the capture across.
    bool pinned[MaxWayParts] = {};
    for (int p = 0; p < PinnedCount; ++p) pinned[partOf[p]] = true;
    const int captures = (way.Parts + 1) / 2;
    bool direct[MaxCaptured] = {}, named[MaxCaptured] = {};
    for (int k = 0; k < captures; ++k) {
        const int part = 2 * k;
        direct[k] = pinned[part] || (part > 0 && pinned[part - 1]) || (part + 1 < way.Parts && pinned[part + 1]);
        named[k] = direct[k];
    }
    auto linked = [&](int k) { return ((way.Straight >> (2 * k + 1)) & 1u) != 0; };  // k to k + 1
    for (int k = 0; k + 1 < captures; ++k)
        if (named[k] && linked(k)) named[k + 1] = true;
    for (int k = captures - 2; k >= 0; --k)
        if (named[k + 1] && linked(k)) named[k] = true;
    int indirect = 0;
    for (int k = 0; k < captures; ++k) {
        if (!named[k]) return NotNamedInFull;
        indirect += !direct[k];
    }
    return indirect;
}

bool MoveInput::IsCandidate(int n) const { return FitsPins(n, 0); }

std::uint64_t MoveInput::CandidateCaptures() const {
    std::uint64_t cells = 0;
    for (int n = 1; n <= TargetCount; ++n) {
        if (!IsCandidate(n)) continue;
        const Move& m = TargetMoveCopies[n];
        for (int k = 0; k < m.CaptureCount; ++k) cells |= Bit(m.Captured[k]);
    }
    return cells;
}

MoveInput::Click MoveInput::ClickOn(const Position& board, std::uint8_t cell, Move& move) {
    if (!IsPlayableCell(cell)) return SelectedFrom == 0 ? Click::Ignored : Click::NoTarget;
    // Another own piece is selected in place of the first; the selected
    // piece itself may be the target of a king's capture round the board.
    if (cell != SelectedFrom && BelongsToSideToMove(board, board.Board[cell])) return Click::Select;
    if (SelectedFrom == 0) return Click::Ignored;
    if (const int n = ChooseTarget(cell); n != 0) {
        move = TargetMoveCopies[n];
        return Click::Move;
    }
    // A square off the pinned route starts the pinning afresh, or ends it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (int n = 1; n <= TargetCount; ++n)
            if (FitsPins(n, cell) && PinnedCount < MaxPins) {
                PinnedCells[PinnedCount++] = cell;
                return Click::Pinned;
            }
        PinnedCount = 0;
    }
    return Click::NoTarget;
}

int MoveInput::ChooseTarget(std::uint8_t cell) const {
    // Routes the pins name in full come first, those they name most directly
    // before the others: a route that takes fewer pieces must win over a
    // longer one that passes the pins too.
    auto bestEndingOn = [&](bool pinned) {
        int chosen = 0, chosenIndirect = NotNamedInFull;
        for (int n = 1; n <= TargetCount; ++n) {
            if (TargetCells[n] != cell || (pinned && !IsCandidate(n))) continue;
            const int indirect = pinned ? CapturesNamedIndirectly(n) : NotNamedInFull;
            const bool better = chosen == 0 || indirect < chosenIndirect ||
                                (indirect == chosenIndirect &&
                                 TargetMoveCopies[n].CaptureCount > TargetMoveCopies[chosen].CaptureCount);
            if (!better) continue;
            chosen = n;
            chosenIndirect = indirect;
        }
        return chosen;
    };
    if (const int n = bestEndingOn(PinnedCount > 0); n != 0 || PinnedCount == 0) return n;
    // Off the pinned route: the click counts as if nothing were pinned,
    // unless it goes on along the route.
    for (int n = 1; n <= TargetCount; ++n)
        if (FitsPins(n, cell)) return 0;
    return bestEndingOn(false);
}

}  // namespace korvel

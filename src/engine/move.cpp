#include "engine/move.h"

#include <cassert>

#include "engine/keys.h"
#include "engine/position.h"

namespace korvel {

void MakeMove(Position& position, const Move& m) {
    std::uint8_t* __restrict Board = position.Board;
    // Read before the board changes: a byte store could otherwise make the
    // compiler read the side again.
    const std::uint8_t side = position.SideToMove;
    const int from = m.From;
    const int to = m.To;
    std::uint64_t key = position.HashKey ^ PieceKey(Board[from], from);
    const std::uint8_t piece = m.Promotes ? Board[from] | KingBit : Board[from];
    Board[to] = piece;
    key ^= PieceKey(piece, to);
    if (to != from) Board[from] = Empty;
    const int count = m.CaptureCount;
    for (int i = 0; i < count; ++i) {
        const int cell = m.Captured[i];
        key ^= PieceKey(Board[cell], cell);
        Board[cell] = Empty;
    }
    if (side == 0)
        position.BlackCount = static_cast<std::uint8_t>(position.BlackCount - count);
    else
        position.WhiteCount = static_cast<std::uint8_t>(position.WhiteCount - count);
    position.SideToMove = static_cast<std::uint8_t>(1 - side);
    position.HashKey = key ^ SideKey;
    assert((CountPiecesOnBoard(position) == PieceCounts{position.WhiteCount, position.BlackCount}));
}

void UnmakeMove(Position& position, const Move& m) {
    std::uint8_t* __restrict Board = position.Board;
    const std::uint8_t side = static_cast<std::uint8_t>(1 - position.SideToMove);
    position.SideToMove = side;
    const int count = m.CaptureCount;
    if (side == 0)
        position.BlackCount = static_cast<std::uint8_t>(position.BlackCount + count);
    else
        position.WhiteCount = static_cast<std::uint8_t>(position.WhiteCount + count);
    for (int i = 0; i < count; ++i) Board[m.Captured[i]] = m.CapturedPieces[i];
    Board[m.From] = m.Promotes ? static_cast<std::uint8_t>(side + 1) : Board[m.To];
    if (m.To != m.From) Board[m.To] = Empty;
    assert((CountPiecesOnBoard(position) == PieceCounts{position.WhiteCount, position.BlackCount}));
}

bool SameMove(const Move& a, const Move& b) {
    if (a.From != b.From || a.To != b.To || a.Promotes != b.Promotes || a.CaptureCount != b.CaptureCount) return false;
    for (int i = 0; i < a.CaptureCount && i < MaxCaptured; ++i)
        if (a.Captured[i] != b.Captured[i]) return false;
    return true;
}

namespace {

std::uint64_t CapturedCells(const Move& m) {
    std::uint64_t cells = 0;
    for (int i = 0; i < m.CaptureCount && i < MaxCaptured; ++i) cells |= std::uint64_t{1} << m.Captured[i];
    return cells;
}

}  // namespace

bool SameOutcome(const Move& a, const Move& b) {
    // A piece is taken once, so equal counts and equal sets are the same
    // pieces however the routes order them.
    return a.From == b.From && a.To == b.To && a.Promotes == b.Promotes && a.CaptureCount == b.CaptureCount &&
           CapturedCells(a) == CapturedCells(b);
}

int KeepFirstOfEachOutcome(Move* moves, int count) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        bool seen = false;
        for (int k = 0; k < kept && !seen; ++k) seen = SameOutcome(moves[k], moves[i]);
        if (!seen) moves[kept++] = moves[i];
    }
    return kept;
}

}  // namespace korvel

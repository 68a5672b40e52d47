#include "engine/move.h"

#include <cassert>

#include "engine/keys.h"
#include "engine/position.h"

namespace korvel {

void MakeMove(const tmove& m) {
    const int from = m.From;
    const int to = m.To;
    std::uint64_t key = HashKey ^ PieceKey(Board[from], from);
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
    if (SideToMove == 0)
        BlackCount = static_cast<std::uint8_t>(BlackCount - count);
    else
        WhiteCount = static_cast<std::uint8_t>(WhiteCount - count);
    SideToMove = static_cast<std::uint8_t>(1 - SideToMove);
    HashKey = key ^ SideKey;
    assert((CountPiecesOnBoard() == PieceCounts{WhiteCount, BlackCount}));
}

void UnmakeMove(const tmove& m) {
    SideToMove = static_cast<std::uint8_t>(1 - SideToMove);
    const int count = m.CaptureCount;
    if (SideToMove == 0)
        BlackCount = static_cast<std::uint8_t>(BlackCount + count);
    else
        WhiteCount = static_cast<std::uint8_t>(WhiteCount + count);
    for (int i = 0; i < count; ++i) Board[m.Captured[i]] = m.CapturedPieces[i];
    Board[m.From] = m.Promotes ? static_cast<std::uint8_t>(SideToMove + 1) : Board[m.To];
    if (m.To != m.From) Board[m.To] = Empty;
    assert((CountPiecesOnBoard() == PieceCounts{WhiteCount, BlackCount}));
}

}  // namespace korvel

#include "engine/generator.h"

#include "engine/move.h"
#include "engine/position.h"

namespace korvel {

namespace {

// Men of `men` that have an enemy piece next to them with an empty cell
// behind it, in any of the four directions.
inline std::uint64_t MenThatCanCapture(std::uint64_t men, std::uint64_t enemy, std::uint64_t empty) {
    std::uint64_t from = 0;
    for (int d : {4, 5}) {
        from |= ((((empty >> d) & enemy) >> d) & men);
        from |= ((((empty << d) & enemy) << d) & men);
    }
    return from;
}

inline bool IsEnemy(const Position& p, int cell) { return (p.Board[cell] & p.Scratch.EnemyMask) != 0; }
inline bool IsOnLastRow(const Position& p, int cell) {
    return cell >= p.Scratch.LastRowFirst && cell <= p.Scratch.LastRowLast;
}

// The two pieces jumped last can never stand on the line of the next jump,
// so only entries 0..k-3 need comparing.
inline bool AddCaptured(const Position& p, Move& m, int k, int cell) {
    for (int i = 0; i < k - 2; ++i)
        if (m.Captured[i] == cell) return false;
    m.Captured[k] = static_cast<std::uint8_t>(cell);
    m.CapturedPieces[k] = p.Board[cell];
    return true;
}

inline void StoreCapture(Position& p, const Move& m, int k, int to) {
    Move& out = *++p.Scratch.Last;
    out = m;
    out.CaptureCount = static_cast<std::uint8_t>(k);
    out.To = static_cast<std::uint8_t>(to);
}

void KingCaptureFrom(Position& p, Move m, int k, int l, int d);

// A king standing on x (after k jumps along d) tries to turn into e.
bool KingTurn(Position& p, Move m, int k, int x, int d, int e) {
    if (e == d || e == -d) return false;
    int y = x + e;
    while (p.Board[y] == Empty) y += e;
    if (!IsEnemy(p, y) || p.Board[y + e] != Empty) return false;
    if (!AddCaptured(p, m, k, y)) return false;
    KingCaptureFrom(p, m, k + 1, y + e, e);
    return true;
}

// The king has just jumped its k-th piece along d; l is the first cell behind.
void KingCaptureFrom(Position& p, Move m, int k, int l, int d) {
    bool found = false;
    int x = l;
    while (p.Board[x] == Empty) {
        // Non-short-circuit: every turning direction is explored.
        found |= KingTurn(p, m, k, x, d, -4);
        found |= KingTurn(p, m, k, x, d, -5);
        found |= KingTurn(p, m, k, x, d, +4);
        found |= KingTurn(p, m, k, x, d, +5);
        x += d;
    }
    if (IsEnemy(p, x) && p.Board[x + d] == Empty && AddCaptured(p, m, k, x)) {
        KingCaptureFrom(p, m, k + 1, x + d, d);
        return;
    }
    if (found) return;
    for (int y = l; p.Board[y] == Empty; y += d) StoreCapture(p, m, k, y);
}

// A man has just jumped along d onto cell p of its last row and is a king now.
// Only the direction at right angles to d, away from the last row, can go on.
void PromotedCapture(Position& p, Move m, int k, int q, int d) {
    const int e = d == -5 ? 4 : d == -4 ? 5 : d == 4 ? -5 : -4;
    int y = q + e;
    while (p.Board[y] == Empty) y += e;
    if (IsEnemy(p, y) && p.Board[y + e] == Empty && AddCaptured(p, m, k, y)) {
        KingCaptureFrom(p, m, k + 1, y + e, e);
        return;
    }
    StoreCapture(p, m, k, q);
}

void ManCaptureFrom(Position& p, const Move& m, int k, int l, int back);

bool ManJump(Position& p, Move m, int k, int l, int back, int e) {
    if (e == back) return false;
    const int j = l + e;
    if (!IsEnemy(p, j)) return false;
    const int t = j + e;
    if (p.Board[t] != Empty) return false;
    if (!AddCaptured(p, m, k, j)) return false;
    if (IsOnLastRow(p, t)) {
        m.Promotes = 1;
        PromotedCapture(p, m, k + 1, t, e);
    } else {
        m.Promotes = 0;
        ManCaptureFrom(p, m, k + 1, t, -e);
    }
    return true;
}

void ManCaptureFrom(Position& p, const Move& m, int k, int l, int back) {
    bool found = false;
    found |= ManJump(p, m, k, l, back, -4);
    found |= ManJump(p, m, k, l, back, -5);
    found |= ManJump(p, m, k, l, back, +4);
    found |= ManJump(p, m, k, l, back, +5);
    if (!found) StoreCapture(p, m, k, l);
}

void ManCaptureStart(Position& p, int x, int d) {
    const int j = x + d;
    if (!IsEnemy(p, j)) return;
    const int l = j + d;
    if (p.Board[l] != Empty) return;
    const std::uint8_t piece = p.Board[x];
    p.Board[x] = Empty;
    Move m;
    m.From = static_cast<std::uint8_t>(x);
    m.To = 0;
    m.CaptureCount = 0;
    AddCaptured(p, m, 0, j);
    if (IsOnLastRow(p, l)) {
        m.Promotes = 1;
        PromotedCapture(p, m, 1, l, d);
    } else {
        m.Promotes = 0;
        ManCaptureFrom(p, m, 1, l, -d);
    }
    p.Board[x] = piece;
}

void KingCaptureStart(Position& p, int x, int d) {
    int y = x + d;
    while (p.Board[y] == Empty) y += d;
    if (!IsEnemy(p, y)) return;
    const int l = y + d;
    if (p.Board[l] != Empty) return;
    const std::uint8_t piece = p.Board[x];
    p.Board[x] = Empty;
    Move m;
    m.From = static_cast<std::uint8_t>(x);
    m.To = 0;
    m.Promotes = 0;
    m.CaptureCount = 0;
    AddCaptured(p, m, 0, y);
    KingCaptureFrom(p, m, 1, l, d);
    p.Board[x] = piece;
}

inline void StoreQuiet(Position& p, int from, int to, bool promotes) {
    Move& out = *++p.Scratch.Last;
    out.From = static_cast<std::uint8_t>(from);
    out.To = static_cast<std::uint8_t>(to);
    out.Promotes = promotes ? 1 : 0;
    out.CaptureCount = 0;
}

void StoreKingSlides(Position& p, int x) {
    for (int d : {-5, -4, 5, 4})
        for (int t = x + d; p.Board[t] == Empty; t += d) StoreQuiet(p, x, t, false);
}

// Kings of `kings` that see an enemy piece along a diagonal with an empty
// cell behind it.
inline bool AnyKingCanCapture(const Position& p, std::uint64_t kings) {
    for (; kings != 0; kings &= kings - 1) {
        const int x = __builtin_ctzll(kings);
        for (int d : {-5, -4, 4, 5}) {
            int y = x + d;
            while (p.Board[y] == Empty) y += d;
            if (IsEnemy(p, y) && p.Board[y + d] == Empty) return true;
        }
    }
    return false;
}

inline void SetSideToMove(Position& p) {
    p.Scratch.EnemyMask = p.SideToMove == 0 ? BlackBit : WhiteBit;
    p.Scratch.LastRowFirst = p.SideToMove == 0 ? 5 : 36;
    p.Scratch.LastRowLast = p.SideToMove == 0 ? 8 : 39;
}

// All captures of the side to move, written after `before`; returns the last
// record written (`before` itself when there is none).
[[gnu::always_inline]] inline Move* WriteCaptures(Position& p, Move* before, const BoardMasks& masks) {
    p.Scratch.Last = before;
    SetSideToMove(p);
    const std::uint64_t own = p.SideToMove == 0 ? masks.white : masks.black;
    const std::uint64_t enemy = p.SideToMove == 0 ? masks.black : masks.white;
    const std::uint64_t kings = own & masks.kings;
    // Only pieces that might capture are visited, still by ascending cell.
    std::uint64_t candidates = MenThatCanCapture(own & ~masks.kings, enemy, masks.empty) | kings;
    for (; candidates != 0; candidates &= candidates - 1) {
        const int x = __builtin_ctzll(candidates);
        if (kings & (std::uint64_t{1} << x)) {
            KingCaptureStart(p, x, -4);
            KingCaptureStart(p, x, -5);
            KingCaptureStart(p, x, +4);
            KingCaptureStart(p, x, +5);
        } else {
            ManCaptureStart(p, x, -4);
            ManCaptureStart(p, x, -5);
            ManCaptureStart(p, x, +4);
            ManCaptureStart(p, x, +5);
        }
    }
    return p.Scratch.Last;
}

[[gnu::always_inline]] inline void WriteQuiet(Position& p, MoveStack& moves, int ply, const BoardMasks& masks) {
    p.Scratch.Last = moves.MoveList + ply * MaxMovesPerPly;
    const std::uint64_t own = p.SideToMove == 0 ? masks.white : masks.black;
    const std::uint64_t kings = own & masks.kings;
    const int forwardLeft = p.SideToMove == 0 ? -5 : 5;  // -5 before -4, +5 before +4
    const int forwardRight = p.SideToMove == 0 ? -4 : 4;
    for (std::uint64_t pieces = own; pieces != 0; pieces &= pieces - 1) {
        const int x = __builtin_ctzll(pieces);
        if (kings & (std::uint64_t{1} << x)) {
            StoreKingSlides(p, x);
        } else {
            for (int t : {x + forwardLeft, x + forwardRight})
                if (p.Board[t] == Empty) StoreQuiet(p, x, t, t < 9 || t > 35);
        }
    }
    moves.MoveListEnd[ply] = static_cast<std::int32_t>(p.Scratch.Last - moves.MoveList);
}

}  // namespace

// Each entry point has the generator's body inlined: the search calls them
// at every node.
void GenerateCaptures(Position& p, MoveStack& moves, int ply) {
    Move* const last = WriteCaptures(p, moves.MoveList + ply * MaxMovesPerPly, ReadMasks(p));
    moves.MoveListEnd[ply] = static_cast<std::int32_t>(last - moves.MoveList);
}

void GenerateCaptures(Position& p, MoveStack& moves, int ply, const BoardMasks& masks) {
    Move* const last = WriteCaptures(p, moves.MoveList + ply * MaxMovesPerPly, masks);
    moves.MoveListEnd[ply] = static_cast<std::int32_t>(last - moves.MoveList);
}

void GenerateQuiet(Position& p, MoveStack& moves, int ply) { WriteQuiet(p, moves, ply, ReadMasks(p)); }

void GenerateQuiet(Position& p, MoveStack& moves, int ply, const BoardMasks& masks) {
    WriteQuiet(p, moves, ply, masks);
}

void GenerateLegal(Position& p, MoveStack& moves, int ply) {
    GenerateCaptures(p, moves, ply);
    if (moves.MoveListEnd[ply] == ply * MaxMovesPerPly) GenerateQuiet(p, moves, ply);
}

std::uint64_t Perft(Position& p, MoveStack& moves, int depth, int ply) {
    if (depth == 0) return 1;
    if (depth == 1) return static_cast<std::uint64_t>(CountLegalMoves(p));
    GenerateLegal(p, moves, ply);
    std::uint64_t leaves = 0;
    for (int i = ply * MaxMovesPerPly + 1; i <= moves.MoveListEnd[ply]; ++i) {
        MakeMove(p, moves.MoveList[i]);
        leaves += Perft(p, moves, depth - 1, ply + 1);
        UnmakeMove(p, moves.MoveList[i]);
    }
    return leaves;
}

namespace {

// Captures are rare and intricate: they are listed for real, into a list of
// this call's own, out of line so that the common count needs no room for it.
[[gnu::noinline]] int CountCaptures(Position& p) {
    Move list[MaxMovesPerPly + 1];
    return static_cast<int>(WriteCaptures(p, list, ReadMasks(p)) - list);
}

}  // namespace

int CountLegalMoves(Position& p) {
    SetSideToMove(p);
    const BoardMasks masks = ReadMasks(p);
    const std::uint64_t own = p.SideToMove == 0 ? masks.white : masks.black;
    const std::uint64_t enemy = p.SideToMove == 0 ? masks.black : masks.white;
    const std::uint64_t men = own & ~masks.kings;
    const std::uint64_t kings = own & masks.kings;

    if (MenThatCanCapture(men, enemy, masks.empty) != 0 || AnyKingCanCapture(p, kings)) return CountCaptures(p);

    int count = p.SideToMove == 0
                    ? __builtin_popcountll((men >> 5) & masks.empty) + __builtin_popcountll((men >> 4) & masks.empty)
                    : __builtin_popcountll((men << 5) & masks.empty) + __builtin_popcountll((men << 4) & masks.empty);
    for (std::uint64_t k = kings; k != 0; k &= k - 1) {
        const int x = __builtin_ctzll(k);
        for (int d : {-5, -4, 5, 4})
            for (int t = x + d; p.Board[t] == Empty; t += d) ++count;
    }
    return count;
}

}  // namespace korvel

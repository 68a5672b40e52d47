#include "engine/generator.h"

#include "engine/move.h"
#include "engine/position.h"
#include "engine/vars.h"

namespace korvel {

namespace {

// State of one generator call. The search is single-threaded and a call never
// nests inside another, so file-local state is safe and keeps the recursion's
// arguments small.
int StoreIndex;               // last MoveList record written
std::uint8_t EnemyMask;       // colour bit of the opponent's pieces
int LastRowFirst, LastRowLast;  // promotion row of the side to move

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

inline bool IsEnemy(int cell) { return (Board[cell] & EnemyMask) != 0; }
inline bool IsOnLastRow(int cell) { return cell >= LastRowFirst && cell <= LastRowLast; }

// The two pieces jumped last can never stand on the line of the next jump,
// so only entries 0..k-3 need comparing.
inline bool AddCaptured(tmove& m, int k, int cell) {
    for (int i = 0; i < k - 2; ++i)
        if (m.Captured[i] == cell) return false;
    m.Captured[k] = static_cast<std::uint8_t>(cell);
    m.CapturedPieces[k] = Board[cell];
    return true;
}

inline void StoreCapture(const tmove& m, int k, int to) {
    tmove& out = MoveList[++StoreIndex];
    out = m;
    out.CaptureCount = static_cast<std::uint8_t>(k);
    out.To = static_cast<std::uint8_t>(to);
}

void KingCaptureFrom(tmove m, int k, int l, int d);

// A king standing on x (after k jumps along d) tries to turn into e.
bool KingTurn(tmove m, int k, int x, int d, int e) {
    if (e == d || e == -d) return false;
    int y = x + e;
    while (Board[y] == Empty) y += e;
    if (!IsEnemy(y) || Board[y + e] != Empty) return false;
    if (!AddCaptured(m, k, y)) return false;
    KingCaptureFrom(m, k + 1, y + e, e);
    return true;
}

// The king has just jumped its k-th piece along d; l is the first cell behind.
void KingCaptureFrom(tmove m, int k, int l, int d) {
    bool found = false;
    int x = l;
    while (Board[x] == Empty) {
        // Non-short-circuit: every turning direction is explored.
        found |= KingTurn(m, k, x, d, -4);
        found |= KingTurn(m, k, x, d, -5);
        found |= KingTurn(m, k, x, d, +4);
        found |= KingTurn(m, k, x, d, +5);
        x += d;
    }
    if (IsEnemy(x) && Board[x + d] == Empty && AddCaptured(m, k, x)) {
        KingCaptureFrom(m, k + 1, x + d, d);
        return;
    }
    if (found) return;
    for (int y = l; Board[y] == Empty; y += d) StoreCapture(m, k, y);
}

// A man has just jumped along d onto cell p of its last row and is a king now.
// Only the direction at right angles to d, away from the last row, can go on.
void PromotedCapture(tmove m, int k, int p, int d) {
    const int e = d == -5 ? 4 : d == -4 ? 5 : d == 4 ? -5 : -4;
    int y = p + e;
    while (Board[y] == Empty) y += e;
    if (IsEnemy(y) && Board[y + e] == Empty && AddCaptured(m, k, y)) {
        KingCaptureFrom(m, k + 1, y + e, e);
        return;
    }
    StoreCapture(m, k, p);
}

void ManCaptureFrom(const tmove& m, int k, int l, int back);

bool ManJump(tmove m, int k, int l, int back, int e) {
    if (e == back) return false;
    const int j = l + e;
    if (!IsEnemy(j)) return false;
    const int t = j + e;
    if (Board[t] != Empty) return false;
    if (!AddCaptured(m, k, j)) return false;
    if (IsOnLastRow(t)) {
        m.Promotes = 1;
        PromotedCapture(m, k + 1, t, e);
    } else {
        m.Promotes = 0;
        ManCaptureFrom(m, k + 1, t, -e);
    }
    return true;
}

void ManCaptureFrom(const tmove& m, int k, int l, int back) {
    bool found = false;
    found |= ManJump(m, k, l, back, -4);
    found |= ManJump(m, k, l, back, -5);
    found |= ManJump(m, k, l, back, +4);
    found |= ManJump(m, k, l, back, +5);
    if (!found) StoreCapture(m, k, l);
}

void ManCaptureStart(int x, int d) {
    const int j = x + d;
    if (!IsEnemy(j)) return;
    const int l = j + d;
    if (Board[l] != Empty) return;
    const std::uint8_t piece = Board[x];
    Board[x] = Empty;
    tmove m;
    m.From = static_cast<std::uint8_t>(x);
    m.To = 0;
    m.CaptureCount = 0;
    AddCaptured(m, 0, j);
    if (IsOnLastRow(l)) {
        m.Promotes = 1;
        PromotedCapture(m, 1, l, d);
    } else {
        m.Promotes = 0;
        ManCaptureFrom(m, 1, l, -d);
    }
    Board[x] = piece;
}

void KingCaptureStart(int x, int d) {
    int y = x + d;
    while (Board[y] == Empty) y += d;
    if (!IsEnemy(y)) return;
    const int l = y + d;
    if (Board[l] != Empty) return;
    const std::uint8_t piece = Board[x];
    Board[x] = Empty;
    tmove m;
    m.From = static_cast<std::uint8_t>(x);
    m.To = 0;
    m.Promotes = 0;
    m.CaptureCount = 0;
    AddCaptured(m, 0, y);
    KingCaptureFrom(m, 1, l, d);
    Board[x] = piece;
}

inline void StoreQuiet(int from, int to, bool promotes) {
    tmove& out = MoveList[++StoreIndex];
    out.From = static_cast<std::uint8_t>(from);
    out.To = static_cast<std::uint8_t>(to);
    out.Promotes = promotes ? 1 : 0;
    out.CaptureCount = 0;
}

void StoreKingSlides(int x) {
    for (int d : {-5, -4, 5, 4})
        for (int t = x + d; Board[t] == Empty; t += d) StoreQuiet(x, t, false);
}

// Kings of `kings` that see an enemy piece along a diagonal with an empty
// cell behind it.
inline bool AnyKingCanCapture(std::uint64_t kings) {
    for (; kings != 0; kings &= kings - 1) {
        const int x = __builtin_ctzll(kings);
        for (int d : {-5, -4, 4, 5}) {
            int y = x + d;
            while (Board[y] == Empty) y += d;
            if (IsEnemy(y) && Board[y + d] == Empty) return true;
        }
    }
    return false;
}

inline void SetSideToMove() {
    EnemyMask = SideToMove == 0 ? BlackBit : WhiteBit;
    LastRowFirst = SideToMove == 0 ? 5 : 36;
    LastRowLast = SideToMove == 0 ? 8 : 39;
}

}  // namespace

void GenerateCaptures(int ply) {
    StoreIndex = ply * MaxMovesPerPly;
    SetSideToMove();
    const BoardMasks masks = ReadMasks();
    const std::uint64_t own = SideToMove == 0 ? masks.white : masks.black;
    const std::uint64_t enemy = SideToMove == 0 ? masks.black : masks.white;
    const std::uint64_t kings = own & masks.kings;
    // Only pieces that might capture are visited, still by ascending cell.
    std::uint64_t candidates = MenThatCanCapture(own & ~masks.kings, enemy, masks.empty) | kings;
    for (; candidates != 0; candidates &= candidates - 1) {
        const int x = __builtin_ctzll(candidates);
        if (kings & (std::uint64_t{1} << x)) {
            KingCaptureStart(x, -4);
            KingCaptureStart(x, -5);
            KingCaptureStart(x, +4);
            KingCaptureStart(x, +5);
        } else {
            ManCaptureStart(x, -4);
            ManCaptureStart(x, -5);
            ManCaptureStart(x, +4);
            ManCaptureStart(x, +5);
        }
    }
    MoveListEnd[ply] = StoreIndex;
}

void GenerateQuiet(int ply) {
    StoreIndex = ply * MaxMovesPerPly;
    const BoardMasks masks = ReadMasks();
    const std::uint64_t own = SideToMove == 0 ? masks.white : masks.black;
    const std::uint64_t kings = own & masks.kings;
    const int forwardLeft = SideToMove == 0 ? -5 : 5;  // -5 before -4, +5 before +4
    const int forwardRight = SideToMove == 0 ? -4 : 4;
    for (std::uint64_t pieces = own; pieces != 0; pieces &= pieces - 1) {
        const int x = __builtin_ctzll(pieces);
        if (kings & (std::uint64_t{1} << x)) {
            StoreKingSlides(x);
        } else {
            for (int t : {x + forwardLeft, x + forwardRight})
                if (Board[t] == Empty) StoreQuiet(x, t, t < 9 || t > 35);
        }
    }
    MoveListEnd[ply] = StoreIndex;
}

void GenerateLegal(int ply) {
    GenerateCaptures(ply);
    if (MoveListEnd[ply] == ply * MaxMovesPerPly) GenerateQuiet(ply);
}

std::uint64_t Perft(int depth, int ply) {
    if (depth == 0) return 1;
    if (depth == 1) return static_cast<std::uint64_t>(CountLegalMoves());
    GenerateLegal(ply);
    std::uint64_t leaves = 0;
    for (int i = ply * MaxMovesPerPly + 1; i <= MoveListEnd[ply]; ++i) {
        MakeMove(MoveList[i]);
        leaves += Perft(depth - 1, ply + 1);
        UnmakeMove(MoveList[i]);
    }
    return leaves;
}

int CountLegalMoves() {
    SetSideToMove();
    const BoardMasks masks = ReadMasks();
    const std::uint64_t own = SideToMove == 0 ? masks.white : masks.black;
    const std::uint64_t enemy = SideToMove == 0 ? masks.black : masks.white;
    const std::uint64_t men = own & ~masks.kings;
    const std::uint64_t kings = own & masks.kings;

    if (MenThatCanCapture(men, enemy, masks.empty) != 0 || AnyKingCanCapture(kings)) {
        // Captures are rare and intricate: list them for real, in the last
        // slice, which no caller of this function is using.
        constexpr int scratchPly = MoveListPlies - 1;
        GenerateCaptures(scratchPly);
        return MoveListEnd[scratchPly] - scratchPly * MaxMovesPerPly;
    }

    int count = SideToMove == 0 ? __builtin_popcountll((men >> 5) & masks.empty) +
                                      __builtin_popcountll((men >> 4) & masks.empty)
                                : __builtin_popcountll((men << 5) & masks.empty) +
                                      __builtin_popcountll((men << 4) & masks.empty);
    for (std::uint64_t k = kings; k != 0; k &= k - 1) {
        const int x = __builtin_ctzll(k);
        for (int d : {-5, -4, 5, 4})
            for (int t = x + d; Board[t] == Empty; t += d) ++count;
    }
    return count;
}

}  // namespace korvel

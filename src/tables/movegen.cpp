#include "tables/movegen.h"

namespace korvel::tables {

namespace {

class CaptureTracer {
public:
    CaptureTracer(const Relative& position, TableMoves& out)
        : enemies_(position.Opp()), occupied_(position.Occupied()), out_(out) {}

    void FromMan(int square) {
        occupied_ &= ~Bit(square);  // the piece may pass over or return to its square
        from_ = square;
        for (int d = 0; d < DirectionCount; ++d) {
            const int jumped = Neighbours[square][d];
            if (jumped < 0 || !(enemies_ & Bit(jumped))) continue;
            const int landing = Neighbours[jumped][d];
            if (landing < 0 || (occupied_ & Bit(landing))) continue;
            if (MoversLastRow & Bit(landing))
                King(landing, Bit(jumped), d, true);
            else
                Man(landing, Bit(jumped));
        }
        occupied_ |= Bit(square);
    }

    void FromKing(int square) {
        occupied_ &= ~Bit(square);
        from_ = square;
        for (int d = 0; d < DirectionCount; ++d) {
            int jumped = Neighbours[square][d];
            while (jumped >= 0 && !(occupied_ & Bit(jumped))) jumped = Neighbours[jumped][d];
            if (jumped < 0 || !(enemies_ & Bit(jumped))) continue;
            const int landing = Neighbours[jumped][d];
            if (landing < 0 || (occupied_ & Bit(landing))) continue;
            King(landing, Bit(jumped), d, false);
        }
        occupied_ |= Bit(square);
    }

private:
    bool Capturable(int square, SquareMask captured) const {
        return square >= 0 && (enemies_ & Bit(square)) && !(captured & Bit(square));
    }
    bool Free(int square) const { return square >= 0 && !(occupied_ & Bit(square)); }

    void Add(int to, SquareMask captured, bool promotes) {
        if (out_.count == MaxTableMoves) {
            out_.overflow = true;
            return;
        }
        out_.moves[out_.count++] = {static_cast<std::int8_t>(from_), static_cast<std::int8_t>(to), promotes, captured};
    }

    // A man has landed on square after taking the pieces of captured.
    void Man(int square, SquareMask captured) {
        bool goesOn = false;
        for (int d = 0; d < DirectionCount; ++d) {
            const int jumped = Neighbours[square][d];
            if (!Capturable(jumped, captured)) continue;
            const int landing = Neighbours[jumped][d];
            if (!Free(landing)) continue;
            goesOn = true;
            if (MoversLastRow & Bit(landing))
                King(landing, captured | Bit(jumped), d, true);
            else
                Man(landing, captured | Bit(jumped));
        }
        if (!goesOn) Add(square, captured, false);
    }

    // A king has jumped along direction and may stop on first or any free
    // square beyond it; where it can capture again it must.
    void King(int first, SquareMask captured, int direction, bool promoted) {
        bool goesOn = false;
        int beyond = first;
        for (; Free(beyond); beyond = Neighbours[beyond][direction]) {
            for (int turn : {direction ^ 1, direction ^ 3}) {
                int jumped = Neighbours[beyond][turn];
                while (Free(jumped)) jumped = Neighbours[jumped][turn];
                if (!Capturable(jumped, captured) || !Free(Neighbours[jumped][turn])) continue;
                goesOn = true;
                King(Neighbours[jumped][turn], captured | Bit(jumped), turn, promoted);
            }
        }
        if (Capturable(beyond, captured) && Free(Neighbours[beyond][direction])) {
            goesOn = true;
            King(Neighbours[beyond][direction], captured | Bit(beyond), direction, promoted);
        }
        if (goesOn) return;
        for (int landing = first; Free(landing); landing = Neighbours[landing][direction])
            Add(landing, captured, promoted);
    }

    SquareMask enemies_;
    SquareMask occupied_;
    int from_ = 0;
    TableMoves& out_;
};

}  // namespace

void GenerateMoves(const Relative& position, TableMoves& out) {
    out.count = 0;
    out.overflow = false;
    CaptureTracer tracer(position, out);
    for (SquareMask men = position.ownMen; men; men &= men - 1) tracer.FromMan(std::countr_zero(men));
    for (SquareMask kings = position.ownKings; kings; kings &= kings - 1) tracer.FromKing(std::countr_zero(kings));
    out.captures = out.count > 0;
    if (out.captures) return;

    const SquareMask occupied = position.Occupied();
    auto add = [&](int from, int to, bool promotes) {
        if (out.count == MaxTableMoves) {
            out.overflow = true;
            return;
        }
        out.moves[out.count++] = {static_cast<std::int8_t>(from), static_cast<std::int8_t>(to), promotes, 0};
    };
    for (SquareMask men = position.ownMen; men; men &= men - 1) {
        const int from = std::countr_zero(men);
        for (int d : {0, 1}) {
            const int to = Neighbours[from][d];
            if (to >= 0 && !(occupied & Bit(to))) add(from, to, (MoversLastRow & Bit(to)) != 0);
        }
    }
    for (SquareMask kings = position.ownKings; kings; kings &= kings - 1) {
        const int from = std::countr_zero(kings);
        for (int d = 0; d < DirectionCount; ++d)
            for (int to = Neighbours[from][d]; to >= 0 && !(occupied & Bit(to)); to = Neighbours[to][d])
                add(from, to, false);
    }
}

bool HasCapture(const Relative& position) {
    const SquareMask occupied = position.Occupied();
    const SquareMask enemies = position.Opp();
    for (SquareMask men = position.ownMen; men; men &= men - 1) {
        const int from = std::countr_zero(men);
        for (int d = 0; d < DirectionCount; ++d) {
            const int jumped = Neighbours[from][d];
            if (jumped < 0 || !(enemies & Bit(jumped))) continue;
            const int landing = Neighbours[jumped][d];
            if (landing >= 0 && !(occupied & Bit(landing))) return true;
        }
    }
    for (SquareMask kings = position.ownKings; kings; kings &= kings - 1) {
        const int from = std::countr_zero(kings);
        for (int d = 0; d < DirectionCount; ++d) {
            int jumped = Neighbours[from][d];
            while (jumped >= 0 && !(occupied & Bit(jumped))) jumped = Neighbours[jumped][d];
            if (jumped < 0 || !(enemies & Bit(jumped))) continue;
            const int landing = Neighbours[jumped][d];
            if (landing >= 0 && !(occupied & Bit(landing))) return true;
        }
    }
    return false;
}

Relative PlayMove(const Relative& position, const TableMove& move) {
    Relative after = position;
    const SquareMask from = Bit(move.from), to = Bit(move.to);
    if (position.ownKings & from) {
        after.ownKings = (after.ownKings & ~from) | to;
    } else {
        after.ownMen &= ~from;
        if (move.promotes)
            after.ownKings |= to;
        else
            after.ownMen |= to;
    }
    after.oppMen &= ~move.captured;
    after.oppKings &= ~move.captured;
    return Turned(after);
}

}  // namespace korvel::tables

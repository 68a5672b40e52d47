#include "tables/solver.h"

#include <algorithm>
#include <optional>
#include <thread>

#include "tables/movegen.h"

namespace korvel::tables {

namespace {

constexpr std::uint64_t ChunkSize = 1 << 14;
constexpr Value Never = 0xFFFF;

// A value a pass may rely on: final outside the pair, or found in an earlier
// pass inside it.
struct Seen {
    Value value;
    bool known;
};

class PairSolver {
public:
    PairSolver(const Material& material, SolvedTables& solved, int threads, SolveProgress* progress)
        : solved_(solved), threads_(threads), progress_(progress) {
        materials_[0] = material;
        materials_[1] = material.Swapped();
        twins_ = !(materials_[1] == materials_[0]);
        sizes_[0] = TableSize(materials_[0]);
        sizes_[1] = twins_ ? TableSize(materials_[1]) : 0;
        const std::uint64_t total = sizes_[0] + sizes_[1];
        values_.assign(total, Unknown);
        wakes_.assign(total, 0);
    }

    void Solve() {
        // Holes first, so that no pass looks at them.
        ParallelFor(values_.size(), threads_, [&](std::uint64_t begin, std::uint64_t end) {
            for (std::uint64_t g = begin; g < end; ++g)
                if (!Decode(g)) {
                    values_[g] = Hole;
                    wakes_[g] = Never;
                }
        });
        for (Value pass = 0;; ++pass) {
            if (progress_) progress_->pass = pass;
            std::atomic<Value> latestWake{0};
            std::atomic<bool> woke{false};
            ParallelFor(values_.size(), threads_, [&](std::uint64_t begin, std::uint64_t end) {
                Value latest = 0;
                std::uint64_t looked = 0;
                for (std::uint64_t g = begin; g < end; ++g) {
                    if (wakes_[g] != pass || values_[g] != Unknown) continue;
                    ++looked;
                    const Value wake = Look(g, pass);
                    if (wake != Never) latest = std::max(latest, wake);
                    wakes_[g] = wake;
                }
                if (progress_) progress_->looked += looked;
                for (Value seen = latestWake; latest > seen && !latestWake.compare_exchange_weak(seen, latest);) {}
            });
            ParallelFor(values_.size(), threads_, [&](std::uint64_t begin, std::uint64_t end) {
                bool any = false;
                for (std::uint64_t g = begin; g < end; ++g)
                    if (values_[g] == pass) any |= WakePredecessors(g, pass + 1);
                if (any) woke = true;
            });
            pendingWake_ = std::max<Value>(pendingWake_, latestWake);
            if (!woke && pass >= pendingWake_) break;
            if (pass + 2 >= MaxDistance) break;  // cannot happen with the tables' sizes
        }
        for (Value& v : values_)
            if (v == Unknown) v = DrawValue;
        solved_.Add(materials_[0], std::vector<Value>(values_.begin(), values_.begin() + sizes_[0]));
        if (twins_) solved_.Add(materials_[1], std::vector<Value>(values_.begin() + sizes_[0], values_.end()));
    }

private:
    std::optional<Relative> Decode(std::uint64_t g) const {
        return g < sizes_[0] ? PositionAt(materials_[0], g) : PositionAt(materials_[1], g - sizes_[0]);
    }

    // The global index of a position of the pair, or nothing when it lies
    // outside.
    std::optional<std::uint64_t> InPair(const Relative& p) const {
        const Material m = MaterialOf(p);
        if (m == materials_[0]) return IndexOf(m, p);
        if (twins_ && m == materials_[1]) return sizes_[0] + IndexOf(m, p);
        return std::nullopt;
    }

    Seen ValueSeenIn(const Relative& p, Value pass) const {
        if (const auto g = InPair(p)) {
            const Value v = std::atomic_ref<const Value>(values_[*g]).load(std::memory_order_relaxed);
            return {v, IsDistance(v) && v < pass};
        }
        return {solved_.ValueOf(p), true};
    }

    // Solves position g in pass when it is pass plies from the end; otherwise
    // returns the pass its moves leaving the pair call for, or Never.
    Value Look(std::uint64_t g, Value pass) {
        const Relative p = *Decode(g);
        TableMoves moves;
        GenerateMoves(p, moves);
        if (moves.count == 0) {
            Store(g, 0);
            return Never;
        }
        Value nearestLoss = Never, farthestWin = 0;
        bool allWins = true;
        for (const TableMove& move : moves) {
            const Seen seen = ValueSeenIn(PlayMove(p, move), pass);
            if (!seen.known) {
                allWins = false;
                continue;
            }
            if (IsLoss(seen.value))
                nearestLoss = std::min(nearestLoss, seen.value);
            else if (IsWin(seen.value))
                farthestWin = std::max(farthestWin, seen.value);
            else
                allWins = false;
        }
        if (nearestLoss != Never) {
            if (nearestLoss + 1 == pass) Store(g, pass);
            return nearestLoss + 1 == pass ? Never : Value(nearestLoss + 1);
        }
        if (allWins) {
            if (farthestWin + 1 == pass) Store(g, pass);
            return farthestWin + 1 == pass ? Never : Value(farthestWin + 1);
        }
        return Never;
    }

    void Store(std::uint64_t g, Value v) { std::atomic_ref<Value>(values_[g]).store(v, std::memory_order_relaxed); }

    // Wakes for pass every unsolved position whose mover could have made a
    // quiet move into position g. Returns whether it woke any.
    bool WakePredecessors(std::uint64_t g, Value pass) {
        // The board before the move, seen by the side that made it.
        const Relative after = Turned(*Decode(g));
        const SquareMask occupied = after.Occupied();
        bool any = false;
        auto wake = [&](const Relative& before) {
            const auto q = InPair(before);
            if (!q || std::atomic_ref<Value>(values_[*q]).load(std::memory_order_relaxed) != Unknown) return;
            std::atomic_ref<Value> slot(wakes_[*q]);
            for (Value seen = slot.load(std::memory_order_relaxed); seen > pass;)
                if (slot.compare_exchange_weak(seen, pass, std::memory_order_relaxed)) break;
            any = true;
        };
        for (SquareMask men = after.ownMen; men; men &= men - 1) {
            const int to = std::countr_zero(men);
            for (int d : {2, 3}) {
                const int from = Neighbours[to][d];
                if (from < 0 || (occupied & Bit(from))) continue;
                Relative before = after;
                before.ownMen = (before.ownMen & ~Bit(to)) | Bit(from);
                wake(before);
            }
        }
        for (SquareMask kings = after.ownKings; kings; kings &= kings - 1) {
            const int to = std::countr_zero(kings);
            for (int d = 0; d < DirectionCount; ++d)
                for (int from = Neighbours[to][d]; from >= 0 && !(occupied & Bit(from)); from = Neighbours[from][d]) {
                    Relative before = after;
                    before.ownKings = (before.ownKings & ~Bit(to)) | Bit(from);
                    wake(before);
                }
        }
        return any;
    }

    SolvedTables& solved_;
    int threads_;
    SolveProgress* progress_;
    Material materials_[2];
    bool twins_ = false;
    std::uint64_t sizes_[2] = {0, 0};
    std::vector<Value> values_;
    std::vector<Value> wakes_;
    Value pendingWake_ = 0;
};

}  // namespace

Value SolvedTables::ValueOf(const Relative& p) const {
    const Material m = MaterialOf(p);
    if (m.ownMen + m.ownKings == 0) return 0;
    if (m.oppMen + m.oppKings == 0) {
        TableMoves moves;
        GenerateMoves(p, moves);
        return moves.count > 0 ? 1 : 0;
    }
    return (*byKey_[m.Key()])[IndexOf(m, p)];
}

void ParallelFor(std::uint64_t count, int threads, const std::function<void(std::uint64_t, std::uint64_t)>& body) {
    std::atomic<std::uint64_t> next{0};
    auto work = [&] {
        for (;;) {
            const std::uint64_t begin = next.fetch_add(ChunkSize);
            if (begin >= count) return;
            body(begin, std::min(count, begin + ChunkSize));
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
}

void SolvePair(const Material& material, SolvedTables& solved, int threads, SolveProgress* progress) {
    if (progress) progress->looked = 0;
    PairSolver(material, solved, std::max(1, threads), progress).Solve();
}

std::uint64_t CheckMaterial(const Material& material, const SolvedTables& solved, int threads, std::string* problem) {
    const std::vector<Value>& values = solved.Of(material);
    std::atomic<std::uint64_t> faults{0};
    std::atomic<std::uint64_t> firstFault{~std::uint64_t{0}};
    ParallelFor(values.size(), std::max(1, threads), [&](std::uint64_t begin, std::uint64_t end) {
        TableMoves moves;
        for (std::uint64_t index = begin; index < end; ++index) {
            const std::optional<Relative> p = PositionAt(material, index);
            const Value v = values[index];
            bool ok;
            if (!p) {
                ok = true;  // never read: a hole stands for no position
            } else {
                GenerateMoves(*p, moves);
                Value nearestLoss = Unknown, farthestWin = 0;
                bool allWins = true, anyDraw = false;
                for (const TableMove& move : moves) {
                    const Value next = solved.ValueOf(PlayMove(*p, move));
                    if (IsLoss(next))
                        nearestLoss = std::min(nearestLoss, next);
                    else if (IsWin(next))
                        farthestWin = std::max(farthestWin, next);
                    if (!IsWin(next)) allWins = false;
                    if (next == DrawValue) anyDraw = true;
                }
                if (moves.overflow)
                    ok = false;
                else if (moves.count == 0)
                    ok = v == 0;
                else if (IsWin(v))
                    ok = nearestLoss + 1 == v;
                else if (IsLoss(v))
                    ok = allWins && farthestWin + 1 == v;
                else
                    ok = v == DrawValue && nearestLoss == Unknown && !allWins && anyDraw;
            }
            if (!ok) {
                ++faults;
                for (std::uint64_t seen = firstFault; index < seen && !firstFault.compare_exchange_weak(seen, index);) {
                }
            }
        }
    });
    if (problem && faults > 0)
        *problem = material.Name() + ": index " + std::to_string(firstFault.load()) + " does not agree with its moves";
    return faults;
}

}  // namespace korvel::tables

// Speed of the rules engine on a fixed set of positions: an opening, a
// middle game, a king ending and a position full of long captures.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "engine/eval.h"
#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"

using namespace korvel;

namespace {

struct BenchPosition {
    const char* name;
    const char* text;
};

constexpr BenchPosition Positions[] = {
    {"initial", InitialPosition},
    // Nine men a side, no capture pending: seven quiet moves.
    {"middle game", ".bb.bbb.b.bb.b...w..w.wwwww.ww..w"},
    // Two kings a side and a few men; one capture, by a king.
    {"king ending", "B..B.....b.b..W......w......W...w"},
    // Seventeen captures of up to seven pieces, by men and kings.
    {"captures", "..b...b.bbW....BBBw.w.w.Wbb....Ww"},
};
constexpr int PositionCount = sizeof Positions / sizeof Positions[0];

constexpr int Ply = 1;

// The position benchmarked and its move lists.
Position Pos;
const std::unique_ptr<MoveStack> Stack = std::make_unique<MoveStack>();
MoveStack& Moves = *Stack;

void SetUpPosition(benchmark::State& state) {
    DrawPieceKeys(1);
    const BenchPosition& position = Positions[state.range(0)];
    SetPosition(Pos, position.text);
    state.SetLabel(position.name);
}

void BM_Generate(benchmark::State& state) {
    SetUpPosition(state);
    for (auto _ : state) {
        GenerateLegal(Pos, Moves, Ply);
        benchmark::DoNotOptimize(Moves.MoveListEnd[Ply]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (Moves.MoveListEnd[Ply] - Ply * MaxMovesPerPly));
}

// Every legal move of the position made and taken back, the key restored by
// value as the search does it.
void BM_MakeUnmake(benchmark::State& state) {
    SetUpPosition(state);
    GenerateLegal(Pos, Moves, Ply);
    const int first = Ply * MaxMovesPerPly + 1;
    const int last = Moves.MoveListEnd[Ply];
    for (auto _ : state) {
        for (int i = first; i <= last; ++i) {
            const std::uint64_t key = Pos.HashKey;
            MakeMove(Pos, Moves.MoveList[i]);
            benchmark::DoNotOptimize(Pos.HashKey);
            UnmakeMove(Pos, Moves.MoveList[i]);
            Pos.HashKey = key;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (last - first + 1));
}

void BM_Evaluate(benchmark::State& state) {
    SetUpPosition(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Evaluate(Pos));
        benchmark::ClobberMemory();
    }
}

void BM_CountLegalMoves(benchmark::State& state) {
    SetUpPosition(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CountLegalMoves(Pos));
        benchmark::ClobberMemory();
    }
}

// The whole tree from the initial position to depth 7 (190146 leaves): all
// of the above together, in the proportions a search meets them.
void BM_PerftInitial7(benchmark::State& state) {
    DrawPieceKeys(1);
    SetStartPosition(Pos);
    std::uint64_t leaves = 0;
    for (auto _ : state) {
        leaves = Perft(Pos, Moves, 7, 0);
        benchmark::DoNotOptimize(leaves);
    }
    if (leaves != 190146) state.SkipWithError("wrong perft count");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(leaves));
}

}  // namespace

BENCHMARK(BM_Generate)->DenseRange(0, PositionCount - 1);
BENCHMARK(BM_MakeUnmake)->DenseRange(0, PositionCount - 1);
BENCHMARK(BM_Evaluate)->DenseRange(0, PositionCount - 1);
BENCHMARK(BM_CountLegalMoves)->DenseRange(0, PositionCount - 1);
BENCHMARK(BM_PerftInitial7)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// Speed of the rules engine on a fixed set of positions: an opening, a
// middle game, a king ending and a position full of long captures.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/eval.h"
#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"
#include "engine/vars.h"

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

void SetUpPosition(benchmark::State& state) {
    RandSeed(1);
    DrawPieceKeys();
    const BenchPosition& position = Positions[state.range(0)];
    SetPosition(position.text);
    state.SetLabel(position.name);
}

void BM_Generate(benchmark::State& state) {
    SetUpPosition(state);
    for (auto _ : state) {
        GenerateLegal(Ply);
        benchmark::DoNotOptimize(MoveListEnd[Ply]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (MoveListEnd[Ply] - Ply * MaxMovesPerPly));
}

// Every legal move of the position made and taken back, the key restored by
// value as the search does it.
void BM_MakeUnmake(benchmark::State& state) {
    SetUpPosition(state);
    GenerateLegal(Ply);
    const int first = Ply * MaxMovesPerPly + 1;
    const int last = MoveListEnd[Ply];
    for (auto _ : state) {
        for (int i = first; i <= last; ++i) {
            const std::uint64_t key = HashKey;
            MakeMove(MoveList[i]);
            benchmark::DoNotOptimize(HashKey);
            UnmakeMove(MoveList[i]);
            HashKey = key;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (last - first + 1));
}

void BM_Evaluate(benchmark::State& state) {
    SetUpPosition(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Evaluate());
        benchmark::ClobberMemory();
    }
}

void BM_CountLegalMoves(benchmark::State& state) {
    SetUpPosition(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CountLegalMoves());
        benchmark::ClobberMemory();
    }
}


// The whole tree from the initial position to depth 7 (190146 leaves): all
// of the above together, in the proportions a search meets them.
void BM_PerftInitial7(benchmark::State& state) {
    RandSeed(1);
    DrawPieceKeys();
    SetStartPosition();
    std::uint64_t leaves = 0;
    for (auto _ : state) {
        leaves = Perft(7, 0);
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

// Endgame-table probes: a probe into a block already read (the search's
// usual case), and reading and decompressing a block (the first probe into
// it). Runs on the tables the build made.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "tables/material.h"
#include "tables/probe.h"
#include "tables/tablefile.h"

using namespace korvel::tables;

namespace {

// Positions of up to four pieces spread over every material.
std::vector<Relative> SamplePositions(std::size_t count) {
    std::mt19937_64 random(17);
    const std::vector<Material> materials = MaterialsUpTo(4);
    std::vector<Relative> positions;
    while (positions.size() < count) {
        const Material& m = materials[random() % materials.size()];
        if (const auto p = PositionAt(m, random() % TableSize(m))) positions.push_back(*p);
    }
    return positions;
}

void ProbeCachedBlock(benchmark::State& state) {
    const TableSet tables({KORVEL_TABLES_DIR});
    const std::vector<Relative> positions = SamplePositions(4096);
    for (const Relative& p : positions) benchmark::DoNotOptimize(tables.Probe(p));  // read every block once
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tables.Probe(positions[next]));
        next = (next + 1) % positions.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ProbeCachedBlock)->ThreadRange(1, 2)->UseRealTime();

void ReadBlock(benchmark::State& state) {
    const TableFile file(std::string(KORVEL_TABLES_DIR) + "/" + TableFileName({1, 1, 1, 1}));
    std::uint32_t block = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.ReadBlock(block));
        block = (block + 1) % file.blockCount();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(BlockEntries) * file.entryBytes());
}
BENCHMARK(ReadBlock);

}  // namespace

BENCHMARK_MAIN();

// The opening explorer's collection: building it from the games the program
// ships (data/korvel-games.pdn) and from every match game in docs/matches,
// and answering a position. Counters give the games and positions indexed
// and the memory the collection keeps.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/keys.h"
#include "engine/position.h"
#include "game/gamecollection.h"
#include "notation/gamecheck.h"

using namespace korvel;

namespace {

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string MatchGames() {
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(KORVEL_SOURCE_DIR "/docs/matches"))
        if (entry.path().extension() == ".pdn") text += FileText(entry.path()) + "\n";
    return text;
}

void Build(benchmark::State& state, const std::string& text) {
    InitPieceKeys();
    GameCollection collection;
    for (auto _ : state) {
        collection = GameCollection();
        collection.AddPdnText(text, "games");
        benchmark::DoNotOptimize(collection.Positions());
    }
    state.counters["games"] = static_cast<double>(collection.Games());
    state.counters["positions"] = static_cast<double>(collection.Positions());
    // What the collection keeps once built, the games read for it freed.
    collection = GameCollection();
    const std::size_t before = mallinfo2().uordblks;
    collection.AddPdnText(text, "games");
    state.counters["kept_MB"] = static_cast<double>(mallinfo2().uordblks - before) / (1 << 20);
}

void BM_BuildShippedCollection(benchmark::State& state) {
    Build(state, FileText(KORVEL_SOURCE_DIR "/data/korvel-games.pdn"));
}
BENCHMARK(BM_BuildShippedCollection)->Unit(benchmark::kMillisecond);

void BM_BuildAllMatchGames(benchmark::State& state) { Build(state, MatchGames()); }
BENCHMARK(BM_BuildAllMatchGames)->Unit(benchmark::kMillisecond);

void BM_InitialPositionContinuations(benchmark::State& state) {
    InitPieceKeys();
    GameCollection collection;
    collection.AddPdnText(FileText(KORVEL_SOURCE_DIR "/data/korvel-games.pdn"), "games");
    GrownBook book;
    book.Read(KORVEL_SOURCE_DIR "/data/korvel-book.bin");
    ReplayBoard board;
    board.SetPosition(InitialPosition);
    for (auto _ : state) benchmark::DoNotOptimize(collection.Continuations(board.Position(), &book));
}
BENCHMARK(BM_InitialPositionContinuations)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// korvel-duel: the strong search against the classic one from a fixed set of
// short openings, each played with both colours, at a fixed number of nodes
// per move (a measure that does not depend on how busy the machine is) or a
// fixed time. Prints wins, draws, losses of the first engine, its score and
// Elo with a 95 % interval. A measuring aid until a general match tool runs.
//
//   korvel-duel [--nodes N | --ms N] [--games N] [--threads N]
//               [--first strong|classic] [--second strong|classic]
//               [--game-path 0|1]  (1: the searches see the game before the root)
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/move.h"
#include "engine/position.h"
#include "game/draws.h"
#include "search/bucket_table.h"
#include "search/hash.h"
#include "search/think.h"

using namespace korvel;

namespace {

struct Settings {
    std::int64_t nodes = 20000;
    // Above 0 this takes the place of the node limit; at 0 the nodes count.
    int ms = 0;
    int games = 200;
    int threads = 2;
    SearchKind first = SearchKind::Strong;
    SearchKind second = SearchKind::Classic;
    // No option changes this; a game that reaches it is scored as a draw.
    int plyCap = 300;
    bool gamePath = true;  // the searches see the game's history
};

// Every line of three plies from the start, in generation order.
std::vector<std::string> Openings() {
    std::vector<std::string> result;
    Position p;
    SetStartPosition(p);
    auto stack = std::make_unique<MoveStack>();
    MoveStack& s = *stack;
    GenerateLegal(p, s, 0);
    // The moves of ply k start at index k * MaxMovesPerPly + 1, and MoveListEnd[k] is the last
    // one, included. Each ply has its own stretch, so the inner generations leave the lists of the
    // outer loops intact.
    for (int a = 1; a <= s.MoveListEnd[0]; ++a) {
        MakeMove(p, s.MoveList[a]);
        GenerateLegal(p, s, 1);
        for (int b = 1 * MaxMovesPerPly + 1; b <= s.MoveListEnd[1]; ++b) {
            MakeMove(p, s.MoveList[b]);
            GenerateLegal(p, s, 2);
            for (int c = 2 * MaxMovesPerPly + 1; c <= s.MoveListEnd[2]; ++c) {
                MakeMove(p, s.MoveList[c]);
                result.push_back(PositionToString(p));
                // Moves are taken back innermost first, so p is at the parent position again
                // before the next sibling is made.
                UnmakeMove(p, s.MoveList[c]);
            }
            UnmakeMove(p, s.MoveList[b]);
        }
        UnmakeMove(p, s.MoveList[a]);
    }
    return result;
}

// One side's engine with its own tables. The worker is given references into both tables, so they
// are set up first; being declared last, it is also destroyed before them.
struct Player {
    std::unique_ptr<HashTable> table = std::make_unique<HashTable>();
    std::unique_ptr<BucketTable> strongTable = std::make_unique<BucketTable>();
    std::unique_ptr<Worker> worker;
    SearchKind kind;
    explicit Player(SearchKind k) : kind(k) {
        table->Init(16);
        strongTable->Init(16);
        worker = std::make_unique<Worker>(*table);
        worker->SetStrongTable(strongTable.get());
    }
};

// 1: the first player won, 0: lost, 0.5 drawn.
double PlayGame(const Settings& settings, const std::string& opening, bool firstIsWhite, Player& first,
                Player& second) {
    // Entries left from an earlier game would make a result depend on which games this thread
    // happened to play before.
    first.table->Clear();
    first.strongTable->Clear();
    second.table->Clear();
    second.strongTable->Clear();
    Position p;
    SetPosition(p, opening);
    p.HashKey = ComputeHashKey(p);
    DrawWatch watch(opening);
    auto stack = std::make_unique<MoveStack>();
    auto path = std::make_unique<GamePath>();
    for (int ply = 0; ply < settings.plyCap; ++ply) {
        GenerateLegal(p, *stack, 0);
        if (stack->MoveListEnd[0] == 0) {
            // The side without a legal move has lost. With White (0) to move and the first player
            // White, both sides of the comparison are true and the result is 0.0.
            const bool whiteLost = p.SideToMove == 0;
            return whiteLost == firstIsWhite ? 0.0 : 1.0;
        }
        // With Black to move and the first player Black, both comparisons are false, hence equal,
        // and the first player moves.
        Player& mover = (p.SideToMove == 0) == firstIsWhite ? first : second;
        SearchOptions options;
        options.Kind = mover.kind;
        if (settings.gamePath) {
            watch.FillGamePath(*path, true);
            options.Game = path.get();
        }
        // Just one of the two limits is set; --ms 100 gives a budget of 300.
        if (settings.ms > 0)
            options.TimeBudgetMs = settings.ms * 3;
        else
            options.MaxNodes = settings.nodes;
        mover.worker->Pos = p;
        tmove m;
        mover.worker->Think(m, options);
        // The move as the game's own list has it.
        int chosen = 0;
        // From and To alone may not tell two captures apart, so the captured entries are compared
        // too, once the counts are known to be equal. The list starts at 1, which leaves 0 free to
        // mean no match.
        for (int i = 1; i <= stack->MoveListEnd[0]; ++i) {
            const tmove& g = stack->MoveList[i];
            if (g.From == m.From && g.To == m.To && g.CaptureCount == m.CaptureCount &&
                std::memcmp(g.Captured, m.Captured, g.CaptureCount) == 0)
                chosen = i;
        }
        if (chosen == 0) {
            std::fprintf(stderr, "illegal move from the engine in %s\n", PositionToString(p).c_str());
            std::exit(1);
        }
        const tmove played = stack->MoveList[chosen];
        // The watch and p must take the same move, or the draw test would judge another game. A
        // draw found here is returned before the next pass looks for a side without moves.
        watch.Play(played);
        MakeMove(p, played);
        if (watch.Draw() != EndReason::None) return 0.5;
    }
    return 0.5;
}

SearchKind ParseKind(const char* text) {
    if (std::strcmp(text, "strong") == 0) return SearchKind::Strong;
    if (std::strcmp(text, "classic") == 0) return SearchKind::Classic;
    std::fprintf(stderr, "korvel-duel: unknown engine %s\n", text);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--nodes") settings.nodes = std::atoll(argv[i + 1]);
        else if (arg == "--ms") settings.ms = std::atoi(argv[i + 1]);
        else if (arg == "--games") settings.games = std::atoi(argv[i + 1]);
        else if (arg == "--threads") settings.threads = std::atoi(argv[i + 1]);
        else if (arg == "--first") settings.first = ParseKind(argv[i + 1]);
        else if (arg == "--second") settings.second = ParseKind(argv[i + 1]);
        else if (arg == "--game-path") settings.gamePath = std::atoi(argv[i + 1]) != 0;
        else {
            std::fprintf(stderr, "korvel-duel: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    // Done before any thread starts, because each game computes its hash key in PlayGame.
    DrawPieceKeys(20261215);
    const std::vector<std::string> openings = Openings();
    std::atomic<int> next{0};
    // Guards the counts, both sums and the progress line.
    std::mutex lock;
    int wins = 0, draws = 0, losses = 0;
    double sum = 0, sumSquares = 0;
    auto run = [&] {
        // Players belong to one thread, so the searches of different threads share no tables.
        Player first(settings.first);
        Player second(settings.second);
        for (;;) {
            const int game = next.fetch_add(1);
            if (game >= settings.games) return;
            // Games 0 and 1 play opening 0 with colours swapped, games 2 and 3 opening 1, starting
            // over when the list runs out.
            const std::string& opening = openings[static_cast<std::size_t>(game / 2) % openings.size()];
            const double r = PlayGame(settings, opening, game % 2 == 0, first, second);
            // Taken only after the game is over, so threads wait for each other just while
            // counting.
            std::lock_guard<std::mutex> guard(lock);
            (r == 1.0 ? wins : r == 0.0 ? losses : draws)++;
            sum += r;
            sumSquares += r * r;
            const int n = wins + draws + losses;
            if (n % 20 == 0) std::printf("%d games: +%d =%d -%d\n", n, wins, draws, losses), std::fflush(stdout);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < settings.threads; ++t) threads.emplace_back(run);
    // After the joins no thread writes the totals, so they are read below without the lock.
    for (auto& t : threads) t.join();

    const int n = wins + draws + losses;
    const double score = sum / n;
    // The mean square less the squared mean is the variance of one game; dividing by n gives that
    // of the score. Two wins, a draw and a loss give 0.625, 0.5625 - 0.3906 = 0.1719, and a
    // deviation of about 0.207. The max keeps rounding from putting a negative number under the
    // root.
    const double deviation = std::sqrt(std::max(0.0, sumSquares / n - score * score) / n);
    auto elo = [](double s) {
        // Keeps the division and logarithm finite for scores of 0 and 1 and for interval ends
        // beyond them, limiting Elo to about 2400 either way. A score of 0.5 gives 0, 0.75 about
        // +191.
        s = std::min(std::max(s, 1e-6), 1 - 1e-6);
        return -400.0 * std::log10(1.0 / s - 1.0);
    };
    // The interval is taken on the score, 1.96 deviations each way, and its ends are then
    // converted, so it need not lie evenly around the Elo value.
    std::printf("Games %d: +%d =%d -%d  score %.1f %%  Elo %+.0f [%+.0f, %+.0f]\n", n, wins, draws, losses,
                100 * score, elo(score), elo(score - 1.96 * deviation), elo(score + 1.96 * deviation));
    return 0;
}

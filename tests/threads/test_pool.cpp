// Searches side by side: helper threads on one root, and independent
// searches in one process. Under ThreadSanitizer these are the tests that
// show the sharing (the table) is safe and nothing else is shared.
#include <gtest/gtest.h>

#ifndef KORVEL_TABLES_DIR
#error "KORVEL_TABLES_DIR must name the folder of the tables the build made"
#endif

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/position.h"
#include "notation/io.h"
#include "search/bucket_table.h"
#include "search/hash.h"
#include "search/think.h"
#include "tables/probe.h"
#include "threads/pool.h"

using namespace korvel;

namespace {

constexpr const char* Middle = "bbb.b...bbbbb.......ww.ww.w.wwwww";
constexpr const char* Kings = ".b..w......b.w............b.w..Bb";

bool IsLegal(const char* text, const Move& m) {
    Position position;
    SetPosition(position, text);
    const auto moves = std::make_unique<MoveStack>();
    GenerateLegal(position, *moves, 0);
    for (int i = 1; i <= moves->MoveListEnd[0]; ++i)
        if (MoveToLongText(moves->MoveList[i]) == MoveToLongText(m)) return true;
    return false;
}

SearchOptions ToDepth(int depth, int threads = 1) {
    SearchOptions options;
    options.MaxDepth = depth;
    options.Threads = threads;
    return options;
}

// The result of one search alone: move and node count.
struct Solo {
    std::string move;
    std::int64_t nodes;
};

// Each search here has tables of its own (the classic one's and the
// selective search's), so that it finds what it would find alone.
Solo SearchAlone(const char* text, int depth) {
    HashTable table;
    table.Init(2);
    BucketTable strong;
    strong.Init(2);
    const auto worker = std::make_unique<Worker>(table);
    worker->SetSelectiveTable(&strong);
    SetPosition(worker->Pos, text);
    Move best{};
    EXPECT_TRUE(worker->Think(best, ToDepth(depth)));
    return {MoveToLongText(best), worker->NodeCount};
}

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override { DrawPieceKeys(11); }
};

// One thread through the pool is the Worker's own search, node for node.
TEST_F(PoolTest, OneThreadIsTheWorkersSearch) {
    const Solo alone = SearchAlone(Middle, 7);
    HashTable table;
    table.Init(2);
    BucketTable strong;
    strong.Init(2);
    ThreadPool pool(table);
    pool.SetSelectiveTable(&strong);
    SetPosition(pool.Main().Pos, Middle);
    Move best{};
    ASSERT_TRUE(pool.Think(best, ToDepth(7, 1)));
    EXPECT_EQ(MoveToLongText(best), alone.move);
    EXPECT_EQ(pool.Nodes(), alone.nodes);
}

// Helpers search beside the main thread and stop with it; the move is a
// legal one of the root, the root is left as it was, and the same pool
// searches again (helpers kept, and more of them).
TEST_F(PoolTest, HelpersSearchTheSameRootAndStopWithTheMainThread) {
    HashTable table;
    table.Init(4);
    ThreadPool pool(table);
    for (const int threads : {2, 4, 3}) {
        for (const char* text : {Middle, Kings}) {
            SetPosition(pool.Main().Pos, text);
            const std::uint64_t key = pool.Main().Pos.HashKey;
            Move best{};
            ASSERT_TRUE(pool.Think(best, ToDepth(8, threads)));
            EXPECT_TRUE(IsLegal(text, best)) << threads << " " << text;
            EXPECT_EQ(PositionToString(pool.Main().Pos), text);
            EXPECT_EQ(pool.Main().Pos.HashKey, key);
            EXPECT_GT(pool.Nodes(), pool.Main().NodeCount) << "the helpers searched too";
        }
    }
    // A lone legal move needs no helpers.
    SetPosition(pool.Main().Pos, "...b........................w...w");
    Move only{};
    ASSERT_TRUE(pool.Think(only, ToDepth(8, 4)));
    EXPECT_EQ(MoveToLongText(only), "a1b2");
}

// Every thread probes the endgame tables (one set, opened once) while the
// others do: the exact verdict comes out whoever finds it, as alone.
TEST_F(PoolTest, HelpersProbeTheEndgameTablesAtOnce) {
    const tables::TableSet tableSet({KORVEL_TABLES_DIR});
    ASSERT_GE(tableSet.Pieces(), 4);
    // Five pieces, Black to move and lost either way, with captures into
    // four all over the tree (the first: Black's king must take d4).
    for (const char* text : {"...W....B........w...........WW.b", "W...w.....B.......w........W....b"}) {
        HashTable table;
        table.Init(4);
        BucketTable strong;
        strong.Init(4);
        ThreadPool pool(table);
        pool.SetSelectiveTable(&strong);
        SearchOptions options = ToDepth(12, 3);
        options.Tables = &tableSet;
        SetPosition(pool.Main().Pos, text);
        Move best{};
        ASSERT_TRUE(pool.Think(best, options));
        EXPECT_TRUE(IsLegal(text, best)) << text;
        EXPECT_LE(pool.Main().LastReport.Score, -MateBand) << text << ": lost, and the tables know it";
    }
}

// Helpers skip ahead of the main thread, and the pool may play the line of a
// helper that finished a deeper iteration: whichever it plays is the line
// the host heard last, so the Output shows what is played; a depth asked for
// is never exceeded.
TEST_F(PoolTest, TheMovePlayedIsTheLineHeardLast) {
    class LastLineHost : public EngineHost {
    public:
        void BestLineFound(const SearchReport& report) override { last = report; }
        SearchReport last{};
    } host;
    HashTable table;
    table.Init(4);
    ThreadPool pool(table);
    pool.Main().SetHost(&host);
    for (const SearchKind kind : {SearchKind::Selective, SearchKind::Classic}) {
        for (const std::int64_t nodes : {20'000, 60'000, 200'000}) {
            SCOPED_TRACE(::testing::Message() << (kind == SearchKind::Selective ? "strong " : "classic ") << nodes);
            SetPosition(pool.Main().Pos, Middle);
            SearchOptions options = ToDepth(MaxLineLength - 1, 2);
            options.Kind = kind;
            options.MaxNodes = nodes;
            host.last = SearchReport{};
            Move best{};
            ASSERT_TRUE(pool.Think(best, options));
            ASSERT_GT(host.last.LineLength, 0);
            EXPECT_EQ(MoveToLongText(host.last.Line[0]), MoveToLongText(best));
            EXPECT_EQ(pool.Main().LastReport.Depth, host.last.Depth);
        }
        SetPosition(pool.Main().Pos, Kings);
        SearchOptions options = ToDepth(6, 2);
        options.Kind = kind;
        Move best{};
        ASSERT_TRUE(pool.Think(best, options));
        EXPECT_EQ(host.last.Depth, 6);
        EXPECT_EQ(MoveToLongText(host.last.Line[0]), MoveToLongText(best));
    }
}

// A search to a depth ends when any thread completes it, but an analysis
// to a depth shows the main thread's line of every depth on the way, even
// when the helpers got there first (here while the host held the main
// thread up at its first line).
TEST_F(PoolTest, AnAnalysisToADepthShowsEveryDepth) {
    class DepthsHost : public EngineHost {
    public:
        void BestLineFound(const SearchReport& report) override {
            if (!seen[1]) std::this_thread::sleep_for(std::chrono::milliseconds(300));
            seen[report.Depth] = true;
        }
        bool seen[MaxLineLength + 1] = {};
    } host;
    HashTable table;
    table.Init(4);
    ThreadPool pool(table);
    pool.Main().SetHost(&host);
    SetPosition(pool.Main().Pos, Middle);
    SearchOptions options = ToDepth(9, 4);
    options.Analysis = true;
    Move best{};
    ASSERT_TRUE(pool.Think(best, options));
    for (int depth = 1; depth <= 9; ++depth) EXPECT_TRUE(host.seen[depth]) << depth;
    EXPECT_FALSE(host.seen[10]);
}

// An analysis has no end of its own: Stop, from another thread, ends it on
// every thread, and Think returns a legal move.
TEST_F(PoolTest, StopFromAnotherThreadEndsEveryThread) {
    ThreadPool pool;
    SetPosition(pool.Main().Pos, Middle);
    class StartedHost : public EngineHost {
    public:
        void BestLineFound(const SearchReport&) override { lines.fetch_add(1); }
        std::atomic<int> lines{0};
    } host;
    pool.Main().SetHost(&host);
    SearchOptions options = ToDepth(MaxLineLength - 1, 3);
    options.Analysis = true;
    std::thread stopper([&] {
        while (host.lines.load() < 5) std::this_thread::yield();
        pool.Stop();
    });
    Move best{};
    ASSERT_TRUE(pool.Think(best, options));
    stopper.join();
    EXPECT_TRUE(IsLegal(Middle, best));
    EXPECT_FALSE(pool.Main().Thinking());
}

// Searches of different positions on different threads, each with a table
// of its own, find exactly what each finds alone: they share no state.
// Sharing one table they still find legal moves.
TEST_F(PoolTest, IndependentSearchesRunAtOnce) {
    const char* texts[] = {Middle, Kings};
    const Solo alone[] = {SearchAlone(Middle, 8), SearchAlone(Kings, 8)};

    HashTable tables[2];
    BucketTable strongTables[2];
    std::vector<std::unique_ptr<Worker>> workers;
    for (int i = 0; i < 2; ++i) {
        tables[i].Init(2);
        strongTables[i].Init(2);
        workers.push_back(std::make_unique<Worker>(tables[i]));
        workers.back()->SetSelectiveTable(&strongTables[i]);
    }
    Solo found[2];
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&, i] {
            SetPosition(workers[i]->Pos, texts[i]);
            Move best{};
            workers[i]->Think(best, ToDepth(8));
            found[i] = {MoveToLongText(best), workers[i]->NodeCount};
        });
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(found[i].move, alone[i].move) << texts[i];
        EXPECT_EQ(found[i].nodes, alone[i].nodes) << texts[i];
    }

    HashTable shared;
    shared.Init(2);
    ThreadPool pools[2] = {ThreadPool(shared), ThreadPool(shared)};
    threads.clear();
    Move moves[2]{};
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&, i] {
            SetPosition(pools[i].Main().Pos, texts[i]);
            pools[i].Think(moves[i], ToDepth(8, 2));
        });
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(IsLegal(texts[i], moves[i])) << texts[i];
}

}  // namespace

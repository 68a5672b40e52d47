// The engine's side of a Hub protocol session (version 2, the line protocol
// of the Scan draughts engine that draughts GUIs and the lidraughts bot
// bridge speak), for Russian draughts on 32 squares.
//
// Lines come in through Handle on one thread; searches run on a thread of
// their own, so `stop` and `ping` are answered while the engine thinks. Every
// line the engine sends goes through the output function, one whole line per
// call, never two calls at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/position.h"
#include "search/bucket_table.h"
#include "search/game_path.h"
#include "search/hash.h"
#include "search/options.h"
#include "search/think.h"
#include "threads/pool.h"

namespace korvel::hub {

class HubSession {
public:
    using Output = std::function<void(const std::string&)>;

    explicit HubSession(Output output);
    ~HubSession();
    HubSession(const HubSession&) = delete;
    HubSession& operator=(const HubSession&) = delete;

    // Handles one line from the GUI. False once the session has ended
    // (`quit`): the caller stops reading.
    bool Handle(std::string_view line);
    // Waits for a running search to send its `done`.
    void WaitForSearch();
    // The endgame tables the searches probe (nullptr: none); they must
    // outlive the session.
    void SetTables(const tables::TableSet* tables) { tables_ = tables; }

private:
    struct Limits {
        int Depth = 0;               // 0: none
        std::int64_t Nodes = 0;      // 0: none
        double MoveTime = 0;         // seconds a move, 0: none
        double Time = 0;             // seconds left on the clock, 0: none
        double Increment = 0;
        int MovesToGo = 0;
        bool Infinite = false;
    };

    void Send(const std::string& line);
    void Introduce();
    void SetParameter(std::string_view name, std::string_view value);
    void SetPosition(std::string_view position, std::string_view moves);
    void SetLevel(std::string_view line);
    void Go(bool analyse);
    // Both searches' tables to hashMB_ megabytes, empty.
    void SizeTables();
    SearchOptions OptionsForSearch(bool analyse) const;
    void StopSearch();
    void RequestStop();

    Output output_;
    std::mutex outputLock_;

    Position root_{};
    // The game before root_ (from pos and its moves): repetitions and the
    // draw rules' counters for the search.
    std::unique_ptr<GamePath> rootPath_ = std::make_unique<GamePath>();
    bool haveRoot_ = false;
    Limits limits_;
    // The megabytes of each search's table: the selective search's default,
    // since it is the one that plays unless told.
    int hashMB_ = DefaultStrongHashMB;
    int threads_ = DefaultThreads();
    SearchKind engine_ = SearchKind::Strong;
    int level_ = 0;  // search/levels.h: 0 full strength
    std::uint64_t levelSeed_;  // from the clock at the start
    std::uint64_t searches_ = 0;
    const tables::TableSet* tables_ = nullptr;
    EvalKind eval_ = SearchOptions{}.Eval;
    bool initialised_ = false;

    HashTable table_;
    BucketTable strongTable_;
    std::unique_ptr<MoveStack> moves_;  // for reading moves, never a search's
    std::unique_ptr<ThreadPool> pool_;
    std::thread search_;
    std::atomic<bool> searching_{false};       // from go until done is sent
    std::atomic<bool> stopRequested_{false};
};

}  // namespace korvel::hub

// The engine's side of a Hub protocol session (version 2, the line protocol
// of the Scan draughts engine that draughts GUIs and the lidraughts bot
// bridge speak), for Russian draughts on 32 squares.
//
// Lines come in through Handle on one thread; searches run on a thread of
// their own, so `stop` and `ping` are answered while the engine thinks. Every
// line the engine sends goes through the output function, one whole line per
// call, never two calls at once.
//
// Every `go` taken is answered by one `done` (with the move when there is
// one), sent only once the search is over: a client may send its next `pos`
// and `go` the moment it reads `done`. The limits of `level` hold for the
// next search only: `pos` and the end of a `go` clear them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/position.h"
#include "hub/hublimits.h"
#include "hub/hubline.h"
#include "hub/hubnotation.h"
#include "search/bucket_table.h"
#include "search/game_path.h"
#include "search/hash.h"
#include "search/options.h"
#include "search/think.h"
#include "threads/background_search.h"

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
    void WaitForSearch() { search_.Wait(); }
    // The endgame tables the searches probe (nullptr: none); they must
    // outlive the session.
    void SetTables(const tables::TableSet* tables) { tables_ = tables; }

private:
    void Send(const std::string& line);
    void Introduce();
    void SetParameter(std::string_view name, std::string_view value);
    void SetPosition(std::string_view position, std::string_view moves);
    void SetLevel(const HubLine& line);
    void Go(bool analyse);
    // Both searches' tables to hashMB_ megabytes, empty.
    void SizeTables();
    SearchOptions OptionsForSearch(bool analyse) const;
    void SendError(const std::string& message);

    Output output_;
    std::mutex outputLock_;

    Position root_{};
    // The game before root_ (from pos and its moves): repetitions and the
    // draw rules' counters for the search.
    std::unique_ptr<GamePath> rootPath_ = std::make_unique<GamePath>();
    bool haveRoot_ = false;
    HubLimits limits_;  // for the next search
    // The megabytes of each search's table: the selective search's default,
    // since it is the one that plays unless told.
    int hashMB_ = DefaultStrongHashMB;
    int threads_ = DefaultThreads();
    SearchKind engine_ = SearchKind::Selective;
    int level_ = 0;            // search/levels.h: 0 full strength
    int lines_ = 1;            // best lines an analysis shows (multipv)
    std::uint64_t levelSeed_;  // from the clock at the start
    std::uint64_t searches_ = 0;
    const tables::TableSet* tables_ = nullptr;
    EvalKind eval_ = SearchOptions{}.Eval;
    bool initialised_ = false;
    // How the client numbers its moves' squares (positions always from b8).
    MoveSquares squares_ = MoveSquares::FromB8;

    HashTable table_;
    BucketTable strongTable_;
    std::unique_ptr<MoveStack> moves_;  // for reading moves, never a search's
    // Last: its thread, which sends through output_, ends before the rest
    // is destroyed.
    BackgroundSearch search_{table_};
};

}  // namespace korvel::hub

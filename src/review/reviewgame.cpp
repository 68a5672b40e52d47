#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/generator.h"
#include "engine/move.h"
#include "engine/position.h"
#include "review/review.h"
#include "search/game_path.h"
#include "search/think.h"
#include "threads/pool.h"

namespace korvel {

namespace {

// Every position of the game with what a search from it needs of the game
// before it. Positions[k] stands before Moves[k]; the last one is the end.
struct GameLine {
    std::vector<Position> Positions;
    std::vector<DrawCounters> Counters;
    // The first position of the run of reversible plies that ends at k:
    // nothing before it can stand again.
    std::vector<int> ReversibleFrom;
    std::vector<int> LegalMoves;
};

GameLine ReplayGame(const GameFile& game) {
    GameLine line;
    Position position;
    SetPosition(position, game.StartPosition);
    // A capture resets every count; the lone-king balance is read from the
    // board itself.
    DrawCounters counters = AdvanceDrawCounters({}, position, 1 - position.SideToMove, false, true, false);
    int reversibleFrom = 0;
    const auto moves = std::make_unique<MoveStack>();
    for (std::size_t k = 0;; ++k) {
        line.Positions.push_back(position);
        line.Counters.push_back(counters);
        line.ReversibleFrom.push_back(reversibleFrom);
        GenerateLegal(position, *moves, 0);
        const int routes = moves->MoveListEnd[0];
        // A record that is not the game's (a move that is not legal here)
        // ends the line: nothing after it can be searched.
        bool legal = false;
        if (k < game.Moves.size())
            for (int i = 1; i <= routes && !legal; ++i) legal = SameMove(moves->MoveList[i], game.Moves[k]);
        // Routes that leave one position are one move: the mover had no
        // choice there.
        line.LegalMoves.push_back(KeepFirstOfEachOutcome(moves->MoveList + 1, routes));
        if (k == game.Moves.size() || !legal) break;
        const Move& m = game.Moves[k];
        const int mover = position.SideToMove;
        const bool kingMoved = (position.Board[m.From] & KingBit) != 0;
        const bool capture = m.CaptureCount > 0;
        MakeMove(position, m);
        counters = AdvanceDrawCounters(counters, position, mover, kingMoved, capture, m.Promotes != 0);
        if (capture || !kingMoved) reversibleFrom = static_cast<int>(k) + 1;
    }
    return line;
}

void FillPath(const GameLine& line, int k, bool rulesOn, GamePath& path) {
    path.RulesOn = rulesOn;
    path.Counters = line.Counters[static_cast<std::size_t>(k)];
    const int from = std::max(line.ReversibleFrom[static_cast<std::size_t>(k)], k - MaxGamePathLength);
    path.Length = k - from;
    for (int i = from; i < k; ++i) path.Keys[i - from] = line.Positions[static_cast<std::size_t>(i)].HashKey;
}

// Whether the game stands drawn by the rules at position k: the position a
// third time, or a count past its limit. The search never scores its root
// so, and an end there is no loss for anyone.
bool DrawnAt(const GameLine& line, int k, bool rulesOn) {
    if (!rulesOn) return false;
    const Position& here = line.Positions[static_cast<std::size_t>(k)];
    if (DrawnByCounters(line.Counters[static_cast<std::size_t>(k)], here)) return true;
    int seen = 1;
    for (int i = line.ReversibleFrom[static_cast<std::size_t>(k)]; i < k; ++i)
        if (line.Positions[static_cast<std::size_t>(i)].HashKey == here.HashKey) ++seen;
    return seen >= 3;
}

// Hears the caller's stop: the search's own polling hook, and a watcher
// that looks every few milliseconds, since the hook comes only every
// ClockCheckInterval nodes.
class StopListener : public EngineHost {
public:
    StopListener(ThreadPool& pool, const std::atomic<bool>* stop) : pool_(pool), stop_(stop) {
        if (stop_ == nullptr) return;
        watcher_ = std::thread([this] {
            std::unique_lock<std::mutex> lock(lock_);
            while (!done_) {
                if (Requested()) pool_.Stop();
                wake_.wait_for(lock, std::chrono::milliseconds(2));
            }
        });
    }
    ~StopListener() override {
        {
            std::lock_guard<std::mutex> lock(lock_);
            done_ = true;
        }
        wake_.notify_all();
        if (watcher_.joinable()) watcher_.join();
    }
    StopListener(const StopListener&) = delete;
    StopListener& operator=(const StopListener&) = delete;

    bool Requested() const { return stop_ != nullptr && stop_->load(std::memory_order_relaxed); }
    void ProcessMessages() override {
        if (Requested()) pool_.Stop();
    }

private:
    ThreadPool& pool_;
    const std::atomic<bool>* stop_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread watcher_;
};

// What the search made of one position, White's score.
struct PositionVerdict {
    std::int32_t Score = 0;
    Move Best{};
    std::vector<Move> Line;
};

std::int32_t WhiteView(std::int32_t score, int sideToMove) { return sideToMove == 0 ? score : -score; }

// The verdict of a side to move without a move: lost.
PositionVerdict NoMoveVerdict(int sideToMove) { return {WhiteView(-WinScore, sideToMove), {}, {}}; }

class PositionSearcher {
public:
    PositionSearcher(const ReviewOptions& options) : options_(options), listener_(pool_, options.Stop) {
        pool_.Main().SetHost(&listener_);
    }

    // Searches position with the game before it; false when stopped. With
    // excluded, the best of the other moves, in half the time.
    bool Search(const Position& position, const GamePath& path, PositionVerdict& verdict,
                const Move* excluded = nullptr) {
        if (listener_.Requested()) return false;
        SearchOptions search = options_.Search;
        search.Game = &path;
        search.Level = 0;
        search.ExcludedRootMove = excluded;
        if (excluded && search.TimeBudgetMs < DepthControlBudget)
            search.TimeBudgetMs = std::max(1, search.TimeBudgetMs / 2);
        pool_.Main().Pos = position;
        Move best{};
        const bool found = pool_.Think(best, search);
        if (listener_.Requested()) return false;
        if (!found) {
            verdict = NoMoveVerdict(position.SideToMove);
            return true;
        }
        const SearchReport& report = pool_.Main().LastReport;
        verdict.Best = best;
        verdict.Line.assign(report.Line, report.Line + report.LineLength);
        if (verdict.Line.empty() || verdict.Line.front().From != best.From || verdict.Line.front().To != best.To)
            verdict.Line.assign(1, best);
        verdict.Score =
            report.LineLength > 0 ? WhiteView(report.Score, position.SideToMove) : WhiteView(0, position.SideToMove);
        return true;
    }

private:
    const ReviewOptions& options_;
    ThreadPool pool_;
    StopListener listener_;
};

// The verdict on the game's last position, where no later one tells what a
// lone move leads to: its lone moves are followed until a choice or the end.
bool SearchLastPosition(PositionSearcher& searcher, const GameLine& line, bool rulesOn, PositionVerdict& verdict) {
    const int last = static_cast<int>(line.Positions.size()) - 1;
    Position position = line.Positions.back();
    if (DrawnAt(line, last, rulesOn)) {
        verdict = {};
        return true;
    }
    const auto moves = std::make_unique<MoveStack>();
    const auto path = std::make_unique<GamePath>();
    FillPath(line, last, rulesOn, *path);
    std::vector<Move> forced;
    // A few forced plies at most: a chain of lone captures ends soon, and
    // the search takes over from there.
    constexpr int MostForcedPlies = 16;
    while (static_cast<int>(forced.size()) < MostForcedPlies) {
        GenerateLegal(position, *moves, 0);
        if (KeepFirstOfEachOutcome(moves->MoveList + 1, moves->MoveListEnd[0]) != 1) break;
        const Move m = moves->MoveList[1];
        forced.push_back(m);
        if (path->Length < MaxGamePathLength) path->Keys[path->Length++] = position.HashKey;
        MakeMove(position, m);
    }
    if (!searcher.Search(position, *path, verdict)) return false;
    if (!forced.empty()) {
        forced.insert(forced.end(), verdict.Line.begin(), verdict.Line.end());
        verdict.Line = std::move(forced);
        verdict.Best = verdict.Line.front();
    }
    return true;
}

}  // namespace

GameReview ReviewGame(const GameFile& game, const ReviewOptions& options, const ReviewProgress& progress) {
    GameReview review;
    review.Plies.resize(game.Moves.size());
    const bool whiteFirst = game.StartPosition.size() > 32 && game.StartPosition[32] == 'w';
    if (game.Moves.empty()) return review;

    const GameLine line = ReplayGame(game);
    // Plies past a move that is not legal stay unanalysed.
    const int plies = static_cast<int>(line.Positions.size()) - 1;
    PositionSearcher searcher(options);
    const auto path = std::make_unique<GamePath>();

    PositionVerdict next;
    if (!SearchLastPosition(searcher, line, options.DrawRules, next)) {
        Summarise(review, whiteFirst);
        return review;
    }
    for (int k = plies - 1; k >= 0; --k) {
        const Position& position = line.Positions[static_cast<std::size_t>(k)];
        const Move& played = game.Moves[static_cast<std::size_t>(k)];
        PositionVerdict here;
        const bool forced = line.LegalMoves[static_cast<std::size_t>(k)] == 1;
        if (forced) {
            // The lone move is the one played: its position already told.
            here.Score = next.Score;
            here.Best = played;
            here.Line.push_back(played);
            here.Line.insert(here.Line.end(), next.Line.begin(), next.Line.end());
        } else {
            FillPath(line, k, options.DrawRules, *path);
            if (!searcher.Search(position, *path, here)) break;
        }
        // The engine's own move played: was it the only one? The others are
        // searched without it. Not asked where the game is already won or
        // lost: a winner's conversion is all only moves, and says little.
        bool only = false;
        if (!forced && SameMove(played, here.Best) && std::abs(here.Score) < MateBand) {
            PositionVerdict others;
            if (!searcher.Search(position, *path, others, &played)) break;
            only = IsOnlyMove(here.Score, others.Score, position.SideToMove == 0);
        }
        PlyReview& ply = review.Plies[static_cast<std::size_t>(k)];
        ply.Analysed = true;
        ply.Before = here.Score;
        ply.After = next.Score;
        ply.Best = here.Best;
        ply.BestLine = here.Line;
        ply.Mark = forced ? MoveMark::None : MarkForMove(ply.Before, ply.After, position.SideToMove == 0, only);
        if (progress) progress(plies - k, plies, k, ply);
        next = std::move(here);
    }
    Summarise(review, whiteFirst);
    return review;
}

}  // namespace korvel

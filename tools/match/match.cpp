#include "match/match.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/generator.h"
#include "engine/move.h"
#include "engine/position.h"
#include "game/draws.h"
#include "search/bucket_table.h"
#include "search/hash.h"
#include "search/think.h"
#include "threads/pool.h"

namespace korvel::match {

namespace {

// One side of one game: its own search threads with a table of their own.
class MatchPlayer {
public:
    explicit MatchPlayer(const EngineSetup& setup) : setup_(setup), pool_(std::make_unique<ThreadPool>(table_)) {
        const bool strong = setup.Options.Kind == SearchKind::Selective;
        table_.Init(setup.HashMB > 0 ? setup.HashMB : DefaultHashMB);
        // A classic player never reads the selective search's table.
        strongTable_.Init(setup.HashMB > 0 ? setup.HashMB : strong ? DefaultStrongHashMB : 1);
        pool_->SetSelectiveTable(&strongTable_);
    }

    // game: the game before position, so that the search sees repetitions
    // and the draw rules' counters as the match applies them.
    bool Choose(const Position& position, const GamePath& game, Move& move) {
        if (setup_.Book) {
            if (const std::optional<Move> booked = ChooseBookMove(*setup_.Book, position, random_, setup_.BookMargin)) {
                move = *booked;
                return true;
            }
        }
        pool_->Main().Pos = position;
        SearchOptions options = setup_.Options;
        options.Game = &game;
        return pool_->Think(move, options);
    }

    // The score of the last move chosen; NoMoveScore when its search
    // reported no line.
    std::int32_t LastScore() {
        const SearchReport& report = pool_->Main().LastReport;
        return report.LineLength > 0 ? report.Score : NoMoveScore;
    }

private:
    const EngineSetup& setup_;
    HashTable table_;
    BucketTable strongTable_;
    std::unique_ptr<ThreadPool> pool_;
    // Each game its own draw of the book's moves.
    RandomSource random_{RandomSource::ClockSeed() ^ reinterpret_cast<std::uintptr_t>(this)};
};

}  // namespace

MatchGame PlayMatchGame(const std::string& start, const EngineSetup& white, const EngineSetup& black,
                        const MatchRules& rules, const std::atomic<bool>* stop) {
    MatchGame game;
    game.Start = start;
    Position position;
    SetPosition(position, start);
    DrawWatch watch(start);
    MatchPlayer whitePlayer(white);
    MatchPlayer blackPlayer(black);
    const auto moves = std::make_unique<MoveStack>();
    const auto path = std::make_unique<GamePath>();

    while (!(stop && stop->load())) {
        GenerateLegal(position, *moves, 0);
        const int legal = moves->MoveListEnd[0];
        if (legal == 0) {
            game.Result = {position.SideToMove == 0 ? GameEnd::BlackWins : GameEnd::WhiteWins, EndReason::NoMove};
            break;
        }
        if (static_cast<int>(game.Moves.size()) >= rules.MaxPlies) {
            game.Result = {GameEnd::Draw, EndReason::None};
            break;
        }
        MatchPlayer& mover = position.SideToMove == 0 ? whitePlayer : blackPlayer;
        Move chosen;
        watch.FillGamePath(*path, rules.DrawRules);
        mover.Choose(position, *path, chosen);
        // The move the search returns is one of the position's; play the
        // generator's own record of it.
        const Move* played = nullptr;
        for (int i = 1; i <= legal && !played; ++i) {
            const Move& m = moves->MoveList[i];
            if (SameMove(m, chosen)) played = &m;
        }
        if (!played) played = &moves->MoveList[1];
        game.Moves.push_back(*played);
        game.Scores.push_back(mover.LastScore());
        watch.Play(*played);
        MakeMove(position, *played);
        if (rules.DrawRules) {
            if (const EndReason draw = watch.Draw(); draw != EndReason::None) {
                game.Result = {GameEnd::Draw, draw};
                break;
            }
        }
    }
    return game;
}

double FirstSidePoints(const MatchGame& game) {
    switch (game.Result.End) {
        case GameEnd::WhiteWins: return game.FirstIsWhite ? 1.0 : 0.0;
        case GameEnd::BlackWins: return game.FirstIsWhite ? 0.0 : 1.0;
        default: return 0.5;
    }
}

MatchTally RunMatch(const MatchSchedule& schedule, const std::function<void(const MatchGame&)>& onGame) {
    const int games = ScheduledGames(schedule);
    const int openings = static_cast<int>(schedule.Openings.size());
    std::atomic<int> next{0};
    std::mutex reportLock;
    MatchTally tally;
    std::atomic<bool> stop{false};
    std::exception_ptr failure;

    const auto play = [&] {
        while (!stop) {
            const int index = next.fetch_add(1);
            if (index >= games || openings == 0) return;
            if (schedule.Played.count(index + 1)) continue;
            const int opening = (index / 2) % openings;
            const bool firstIsWhite = index % 2 == 0;
            // A level's luck differs from game to game (and side to side),
            // and is the same for the same game in every run.
            EngineSetup white = firstIsWhite ? schedule.First : schedule.Second;
            EngineSetup black = firstIsWhite ? schedule.Second : schedule.First;
            white.Options.LevelSeed += 2 * static_cast<std::uint64_t>(index) + 1;
            black.Options.LevelSeed += 2 * static_cast<std::uint64_t>(index) + 2;
            MatchGame game = PlayMatchGame(schedule.Openings[opening], white, black, schedule.Rules, &stop);
            game.Number = index + 1;
            game.Opening = opening;
            game.FirstIsWhite = firstIsWhite;

            const std::lock_guard<std::mutex> lock(reportLock);
            if (stop) return;
            try {
                if (onGame) onGame(game);
            } catch (...) {
                failure = std::current_exception();
                stop = true;
                return;
            }
            tally.Add(FirstSidePoints(game));
        }
    };

    const int threads = std::clamp(schedule.Concurrency, 1, games);
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) pool.emplace_back(play);
    play();
    for (std::thread& thread : pool) thread.join();
    if (failure) std::rethrow_exception(failure);
    return tally;
}

}  // namespace korvel::match

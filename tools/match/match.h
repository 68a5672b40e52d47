// A match between two engine configurations: games from given start
// positions, each played twice with the colours swapped, under the draw rules
// of the game, several games at once on threads of their own.
//
// Each side of each game has its own search and its own transposition table,
// emptied for the game, so that games neither share what they learned nor
// depend on the order they ran in.
#pragma once

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/pieces_and_moves.h"
#include "files/grown_book.h"
#include "match/elo.h"
#include "notation/result.h"
#include "search/options.h"

namespace korvel::match {

struct EngineSetup {
    std::string Name = "korvel";
    SearchOptions Options;  // the limits of every move
    // Megabytes of each of the side's tables; 0: each search's own default
    // (DefaultHashMB for the classic search, DefaultStrongHashMB for the
    // selective one).
    int HashMB = 0;
    // The grown book the side plays from while a position is in it: one of
    // its sound moves at random, the search after. Shared by every game,
    // read only; nullptr: no book.
    std::shared_ptr<const GrownBook> Book;
    // How much worse than the best a book move may be (0: only the best).
    std::int32_t BookMargin = EngineBookMargin;
};

struct MatchRules {
    bool DrawRules = true;  // the federation's draw rules end games
    int MaxPlies = 400;     // a game this long is scored a draw
};

constexpr std::int32_t NoMoveScore = INT32_MIN;

struct MatchGame {
    int Number = 0;   // 1-based, in the order of the schedule
    int Opening = 0;  // index into the start positions
    bool FirstIsWhite = true;
    std::string Start;  // 33-character position string
    std::vector<Move> Moves;
    // The score the mover's search gave each move, for the side to move
    // before it; NoMoveScore where the search reported none (a lone move).
    std::vector<std::int32_t> Scores;
    GameOutcome Result;  // Reason None with End Draw: the ply limit
};

// Plays one game; safe to call from several threads at once. Once *stop
// is set the game ends before its next move, unfinished (GameEnd::None).
MatchGame PlayMatchGame(const std::string& start, const EngineSetup& white, const EngineSetup& black,
                        const MatchRules& rules, const std::atomic<bool>* stop = nullptr);

struct MatchSchedule {
    EngineSetup First;
    EngineSetup Second;
    MatchRules Rules;
    std::vector<std::string> Openings;  // start positions, used in turn
    int Games = 2;                      // rounded up to an even number
    int Concurrency = 1;                // games at once
    // Games already played (numbers from 1), as when a match is resumed:
    // they are passed over, and every other game is the same as before.
    std::set<int> Played;
};

// The number of games the schedule plays: Games, at least 2, rounded up to
// an even number so that every opening is played with both colours.
inline int ScheduledGames(const MatchSchedule& schedule) { return (std::max(schedule.Games, 2) + 1) / 2 * 2; }

// Plays the schedule: game 2k and 2k+1 share opening k mod the openings'
// count, the first side White in the first of the two. Each finished game is
// handed to onGame, one at a time, in the order they finish. Returns the
// first side's tally of the games it played. When onGame throws (its game
// could not be kept), no game starts after it, those being played stop
// after their move and are dropped, and RunMatch throws it again.
MatchTally RunMatch(const MatchSchedule& schedule, const std::function<void(const MatchGame&)>& onGame);

// The first side's points in a game: 1, 0.5 or 0.
double FirstSidePoints(const MatchGame& game);

}  // namespace korvel::match

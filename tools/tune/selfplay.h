// Self-play for the fit: the selective search against itself at a fixed
// number of nodes a move, from the book's openings, each game begun with a
// few random plies so that no two games are alike. Games are appended to a
// file as they finish, one line each, so that a run that is stopped can be
// taken up again where it stopped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "notation/result.h"
#include "search/options.h"

namespace korvel::tune {

// One game of the file: its number, the book position it started from, how
// many random plies opened it, the moves as 1-based places in the legal
// move list of the position they were played in (the generator's order),
// and the result.
struct SelfPlayGame {
    int Number = 0;
    std::string Start;
    int RandomPlies = 0;
    GameEnd End = GameEnd::Draw;
    std::vector<int> MoveIndices;
    // The score the mover's search gave each move, for the side to move
    // before it (match::NoMoveScore for a random ply or a lone move); empty
    // for a game of a file written without them.
    std::vector<std::int32_t> Scores;
};

// "game N START RANDOM RESULT I1 I2 ... [scores S1 S2 ...]", RESULT one of
// 1-0 0-1 1/2, a score "-" where the search gave none; as many scores as
// moves.
std::string GameLine(const SelfPlayGame& game);
// False for a line that is no game (a cut-off last line, say).
bool ReadGameLine(const std::string& line, SelfPlayGame& game);

struct SelfPlaySetup {
    int Games = 1000;
    std::int64_t Nodes = 4000;
    int RandomPlies = 4;
    int MaxPlies = 300;
    int Concurrency = 1;
    int HashMB = 4;
    std::uint64_t Seed = 1;
    EvalKind Eval = EvalKind::Classic;
};

// Plays game k (0-based) from opening k mod the openings' count. Deterministic
// for a given setup and k.
SelfPlayGame PlaySelfPlayGame(const SelfPlaySetup& setup, const std::vector<std::string>& openings, int number);

// Plays the games of 0..Games-1 that the file does not hold yet and appends
// them; a cut-off last line is dropped first. onGame sees each game as it
// is written (under a lock). Returns how many games the file held before.
int RunSelfPlay(const SelfPlaySetup& setup, const std::vector<std::string>& openings, const std::string& path,
                const std::function<void(const SelfPlayGame&, int done)>& onGame);

}  // namespace korvel::tune

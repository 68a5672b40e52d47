// Mining: which positions of played games are worth a proof, and a puzzle
// made of one when it proves.
#pragma once

#include <string>
#include <vector>

#include "notation/gamedata.h"
#include "puzzles/proof.h"
#include "puzzles/theme.h"

namespace korvel::puzzles {

// A position of a game, and where it came from.
struct Candidate {
    std::string Position;  // the 33-character position string
    std::string Source;    // "FILE game G ply P"
};

// How far ahead in the game a gain of material must show for its position
// to be a candidate: a combination the engine saw is played out within it.
constexpr int CandidateLookahead = 16;

// The positions of the games worth a proof, each once, in a fixed order
// spread over the games. A position is one when its side to move has a
// choice of moves and either, within CandidateLookahead plies of the game,
// stands a man or more better at a moment without a capture pending, or the
// position lies within the tables (its ending may be a win). The gain in the
// game only chooses where to look: the proof decides.
std::vector<Candidate> CandidatesOf(const std::vector<GameFile>& games, const std::vector<std::string>& sources,
                                    const tables::TableSet* tableSet);

struct Puzzle {
    std::string Start;
    std::vector<Move> Line;
    Theme PuzzleTheme = Theme::Other;
    int Found = 0;  // FoundDepth
    int Band = 0;
    std::int32_t Gain = 0;
    bool Ending = false;
    std::string Source;
};

// The candidate proved and measured: a puzzle, or nothing with the reason.
struct MineResult {
    bool Kept = false;
    Puzzle Made;
    std::string Reason;
};
MineResult MineCandidate(Prover& prover, const Candidate& candidate);

}  // namespace korvel::puzzles

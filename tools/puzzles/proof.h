// The proof of a puzzle: the engine shows that the side to move at the start
// (the solver) wins material or the game by force, that each of its moves on
// the line is the only one that does, and that every reply of the defender
// loses as well. The same walk builds a line (mining) and checks a stored one,
// with the same searches in the same order from an emptied table, so that a
// puzzle the miner wrote proves again, move for move, in the checker.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/move.h"
#include "engine/position.h"
#include "search/bucket_table.h"
#include "search/hash.h"
#include "search/think.h"

namespace korvel::tables {
class TableSet;
}

namespace korvel::puzzles {

// The score units are the classic evaluation's, which the classic search
// returns: a man is worth 100 and a king 300, and the square bonuses and the
// tempo add at most about half a man to a side.
constexpr std::int32_t ManScore = 100;
constexpr std::int32_t KingScore = 300;
// "At least a man worse": every other move of the solver must score at least
// this much below the solution, or no longer win.
constexpr std::int32_t SecondSolutionMargin = ManScore;
// "Still wins material": a score at least this far above the material the
// solver had at the start. Half a man, because the positional terms of a
// quiet position can reach that without a man more, and a man gained shows
// as about a full man.
constexpr std::int32_t WinMargin = ManScore / 2;
// The search every move of a proof gets: the move and then this many plies
// less one, the classic search with its capture search and extensions.
constexpr int DefaultProofDepth = 10;
// The second opinion: at every move of the solver that has a choice (an
// ending aside, which the tables prove exactly), the selective search with
// the endgame tables, on the classic evaluation (the same score units), to
// this depth, shows its best two lines. It reaches deeper than the proof's
// full-width searches and probes the tables inside its tree, which the
// classic search never does: a second winning move that only it sees, or a
// refutation, refuses the puzzle by the same rule. Its search with the tables
// is not exactly repeatable (its node count can differ by a node from run to
// run), so a checker that must give the same verdict every time leaves it out.
constexpr int SecondOpinionDepth = 14;

// A line that shows no plain gain within this many plies is no puzzle: the
// gain is the search's opinion, not something a solver can see.
constexpr int MaxLinePlies = 24;
// An ending's line stops after this many moves of the solver even while its
// moves stay the only wins: the rest is converting.
constexpr int MaxEndingMoves = 6;

// Material for the side to move: men and kings at ManScore and KingScore.
std::int32_t MaterialFor(const Position& position, int side);

// Whether the position lies within the tables (their piece count).
bool WithinTables(const Position& position, const tables::TableSet* tableSet);

struct ScoredMove {
    Move move;
    std::int32_t score;  // for the side that makes the move
};

// What a proof found: Ok, or the reason it failed and the ply (0-based) of
// the line where it did.
struct Proof {
    bool Ok = false;
    std::vector<Move> Line;
    bool Ending = false;  // proved by the endgame tables from the start
    std::int32_t StartMaterial = 0;
    std::int32_t FinalGain = 0;    // material won along the line, in score units
    std::int32_t FirstScore = 0;   // the solution's first move
    std::int32_t SecondScore = 0;  // the best other first move (-WinScore if none)
    int FailedPly = -1;
    std::string Problem;
    // A second solution was what failed it (not a loss of the win or a
    // defender's escape).
    bool SecondSolution = false;
};

class Prover {
public:
    // tableSet may be nullptr (then no ending is proved); it must outlive the
    // prover.
    Prover(const tables::TableSet* tableSet, int proofDepth = DefaultProofDepth);
    ~Prover();

    // Builds the line from the position (line nullptr) or checks the given one.
    Proof Prove(const Position& start, const std::vector<Move>* line = nullptr);

    // Every legal move of the position with its score, one move for each
    // outcome, in the generator's order; by the tables when the position lies
    // within them, else by the classic search to `depth`.
    std::vector<ScoredMove> ScoreMoves(const Position& position, int depth);

    // Per-depth best moves and scores of an iterative deepening of the
    // classic search to maxDepth (entry d for depth d; entry 0 unused). The
    // tables are not probed: this measures what the search alone sees.
    struct Iteration {
        Move move{};
        std::int32_t score = 0;
        bool reported = false;
    };
    std::vector<Iteration> Deepen(const Position& position, int maxDepth);

    int ProofDepth() const { return depth_; }
    // Whether the proof asks for the second opinion (it does unless told).
    void SetSecondOpinion(bool on) { secondOpinion_ = on; }
    void SetProofDepth(int depth) { depth_ = depth; }
    const tables::TableSet* Tables() const { return tables_; }

private:
    std::int32_t Score(Position& position, int depth, int lonePlies);
    // Empty when the selective search agrees that solution is the only move
    // of position that wins (scores at least wins), else why not.
    std::string SecondOpinion(const Position& position, const Move& solution, std::int32_t wins);

    const tables::TableSet* tables_;
    int depth_;
    bool secondOpinion_ = true;
    std::int64_t nodes_ = 0;  // searched by the proof under way
    HashTable table_;
    BucketTable selectiveTable_;
    std::unique_ptr<Worker> worker_;
};

// What one proof may search, in nodes: the proof of a puzzle takes a few
// million; beyond this (many kings, long lines) it is given up. Counted the
// same way each time, so a puzzle that proved within it proves again.
constexpr std::int64_t MaxProofNodes = 80'000'000;

// The legal moves of a position, one for each outcome.
std::vector<Move> LegalMoves(const Position& position);
bool HasCapture(const Position& position);

}  // namespace korvel::puzzles

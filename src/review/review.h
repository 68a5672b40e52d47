// The analysis of a whole game: every position of the record searched, the
// score before and after each move played, the engine's better move and its
// line, and each move marked by how much of the player's chances it gave
// away. The marks come from the loss in win chance, not in raw score, so that
// a piece lost in a position already lost counts less than in an equal one.
//
// Scores here are White's (positive: White stands better), in the search's
// units (a man is about 100; beyond MateBand a won or lost game).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pieces_and_moves.h"
#include "notation/gamedata.h"
#include "notation/pdn.h"
#include "search/options.h"

namespace korvel {

// How a move played is judged, in PDN's suffixes: "!" an only move (every
// other move loses much of what the position held), "?!" an inaccuracy,
// "?" a mistake, "??" a blunder.
enum class MoveMark : std::uint8_t { None, Only, Inaccuracy, Mistake, Blunder };

// "", "!", "?!", "?", "??".
std::string_view MarkSuffix(MoveMark mark);

// What the analysis learnt of one ply of the game.
struct PlyReview {
    bool Analysed = false;    // false: not reached yet, or the analysis was stopped before it
    std::int32_t Before = 0;  // the position before the move, White's score
    std::int32_t After = 0;   // the position after it, White's score
    // The engine's move where the move was played; From 0 (no square) when
    // unknown (an annotated PDN gives it only for a marked move).
    Move Best{};
    std::vector<Move> BestLine;  // from that position, Best first
    MoveMark Mark = MoveMark::None;
};

// One side's moves as the analysis judged them.
struct SideSummary {
    int Inaccuracies = 0;
    int Mistakes = 0;
    int Blunders = 0;
    double AverageLoss = 0;  // the mean loss in score per move analysed, in the search's units
};

struct GameReview {
    // Plies[k] is ply k + 1 of the game: Moves[k] of its record.
    std::vector<PlyReview> Plies;
    SideSummary White;
    SideSummary Black;
};

// White's chance to score (0..1) in a position of this White score.
double WinChance(std::int32_t whiteScore);

// The mark of a move by the mover's chances before and after it (see
// WinChance); only: the search found every other move much worse.
MoveMark MarkForMove(std::int32_t before, std::int32_t after, bool whiteMoved, bool only);

// Whether the best move is the only one: every other move (the best of
// them scores `others`, White's score) would give away as much of the
// mover's chance as a blunder does.
bool IsOnlyMove(std::int32_t best, std::int32_t others, bool whiteMoved);

// Counts the marks and the mean loss of each side over the plies analysed.
void Summarise(GameReview& review, bool whiteMovesFirst);

// The review of a game analysed again: fresh's plies where it analysed
// them, earlier's where it ended before reaching them (stopped); as many
// plies as fresh has, summarised again.
void RenewReview(GameReview& earlier, const GameReview& fresh, bool whiteMovesFirst);

// How hard each position is searched. Search.TimeBudgetMs (default about a
// second) or Search.MaxDepth limits each position; Search.Threads, the
// tables and the rest as for any search. A time given is the position's
// own and used whole (WholeBudget), not a share of a clock.
constexpr std::int32_t DefaultReviewTimeMs = 1000;
inline SearchOptions DefaultReviewSearch() {
    SearchOptions search;
    search.TimeBudgetMs = DefaultReviewTimeMs;
    search.WholeBudget = true;
    return search;
}

struct ReviewOptions {
    SearchOptions Search = DefaultReviewSearch();
    bool DrawRules = true;  // the federation's draw rules, as in the game
    // Set from any thread to end the analysis within milliseconds (the
    // position being searched is left unanalysed); nullptr: never.
    const std::atomic<bool>* Stop = nullptr;
};

// Analyses every ply of game, from its last position back to its first (so
// that what the table learns at the end helps earlier). progress is called
// after each position with the plies done and the total, and the ply just
// analysed (an index of Plies) and what was learnt of it; the review holds
// what was done when the game is stopped. Runs on the caller's thread;
// progress is called there too.
using ReviewProgress = std::function<void(int done, int total, int ply, const PlyReview& learnt)>;
GameReview ReviewGame(const GameFile& game, const ReviewOptions& options, const ReviewProgress& progress);

// White's score as the analysis writes it: in men with two decimals
// ("0.35", "-1.20"), a won game as the winner's moves to its end ("#3",
// "#-12" when Black wins).
std::string EvalText(std::int32_t whiteScore);

// The PDN text of game (as PdnText writes it) with its analysis: after each
// move analysed its mark as the move's suffix (in place of the file's own)
// and {[%eval 0.35]} (White's score of the position after it in men; a win
// "#N" in N moves of the winner, "#-N" Black's), a comment with the score
// before the first move, and where the move was marked ?!, ? or ?? the
// better line (up to 12 plies) as its first variation, so that other
// programs read it too. The game's own comments and variations are kept,
// and its tags other than those the header gives (WhiteElo, Annotator...).
// Like PdnText, it works on a board of its own and may run on any thread.
// Throws std::invalid_argument as PdnText does.
std::string AnnotatedPdnText(const GameFile& game, const PdnHeader& header, const GameReview& review);

// The analysis a PDN game read back carries: a ply is Analysed where the
// score before and after it are both given ([%eval] after the move before,
// or before the first move, and after it); its Mark is the move's suffix
// wherever there is one; Best and BestLine the first variation of a move
// marked ?!, ? or ??, as far as its moves are legal. No ply Analysed when it
// carries none. Safe on any thread, as AnnotatedPdnText is.
GameReview ReviewOfPdnGame(const GameFile& game);

}  // namespace korvel

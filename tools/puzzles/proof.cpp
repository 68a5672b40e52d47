#include "puzzles/proof.h"

#include <algorithm>

#include "engine/eval.h"
#include "engine/generator.h"
#include "notation/pdn.h"
#include "search/search_core.h"
#include "tables/probe.h"

namespace korvel::puzzles {

namespace {

// The prover's table: room for the proof's searches of one puzzle, emptied
// before each proof so that the checker repeats the miner's searches exactly.
constexpr std::int32_t ProverTableMB = 16;
// A chain of lone moves (captures one after another) is followed move by
// move, since a search is not run on a position with one move; this bounds
// it where kings could shuffle.
constexpr int MaxLonePlies = 40;

std::int32_t TableScore(const tables::Outcome& outcome) {
    switch (outcome.verdict) {
        case tables::Verdict::Win: return WinScore - outcome.plies;
        case tables::Verdict::Loss: return -(WinScore - outcome.plies);
        case tables::Verdict::Draw: return 0;
    }
    return 0;
}

class DepthRecorder : public EngineHost {
public:
    explicit DepthRecorder(std::vector<Prover::Iteration>& iterations) : iterations_(iterations) {}
    void BestLineFound(const SearchReport& report) override {
        if (report.LineLength <= 0 || report.Depth <= 0) return;
        if (report.Depth >= static_cast<int>(iterations_.size())) return;
        Prover::Iteration& at = iterations_[static_cast<std::size_t>(report.Depth)];
        at.move = report.Line[0];
        at.score = report.Score;
        at.reported = true;
    }

private:
    std::vector<Prover::Iteration>& iterations_;
};

// The selective search's best lines of the last depth it finished, by rank.
class LinesRecorder : public EngineHost {
public:
    void BestLineFound(const SearchReport& report) override {
        if (report.LineLength <= 0 || report.LineIndex < 0 || report.LineIndex >= 2) return;
        if (report.Depth > depth_) {
            depth_ = report.Depth;
            count_ = 0;
        }
        if (report.Depth < depth_) return;
        lines[report.LineIndex] = {report.Line[0], report.Score};
        count_ = std::max(count_, report.LineIndex + 1);
    }
    int Count() const { return count_; }
    ScoredMove lines[2]{};

private:
    int depth_ = 0;
    int count_ = 0;
};

std::string MoveText(const Position& position, const Move& m) { return PdnMoveText(position, m); }

std::string ScoreText(std::int32_t score) {
    if (score >= MateBand) return "a win";
    if (score <= -MateBand) return "a loss";
    return std::to_string(score);
}

}  // namespace

std::int32_t MaterialFor(const Position& position, int side) {
    std::int32_t white = 0;
    for (int x = 5; x <= 39; ++x) {
        const std::uint8_t piece = position.Board[x];
        if (piece == Empty || piece == OffBoard) continue;
        const std::int32_t value = (piece & KingBit) ? KingScore : ManScore;
        white += (piece & WhiteBit) ? value : -value;
    }
    return side == 0 ? white : -white;
}

bool WithinTables(const Position& position, const tables::TableSet* tableSet) {
    return tableSet != nullptr && tableSet->Pieces() > 0 &&
           position.WhiteCount + position.BlackCount <= tableSet->Pieces();
}

std::vector<Move> LegalMoves(const Position& position) {
    // One move list a thread: a MoveStack is large, and this is asked of
    // every position of every game the miner reads.
    thread_local const std::unique_ptr<MoveStack> stack = std::make_unique<MoveStack>();
    Position copy = position;
    GenerateLegal(copy, *stack, 0);
    std::vector<Move> moves(stack->MoveList + 1, stack->MoveList + 1 + stack->MoveListEnd[0]);
    moves.resize(static_cast<std::size_t>(KeepFirstOfEachOutcome(moves.data(), static_cast<int>(moves.size()))));
    return moves;
}

bool HasCapture(const Position& position) {
    const std::vector<Move> moves = LegalMoves(position);
    return !moves.empty() && moves.front().CaptureCount > 0;
}

Prover::Prover(const tables::TableSet* tableSet, int proofDepth) : tables_(tableSet), depth_(proofDepth) {
    table_.Init(ProverTableMB);
    selectiveTable_.Init(ProverTableMB);
    worker_ = std::make_unique<Worker>(table_);
    worker_->SetSelectiveTable(&selectiveTable_);
}

Prover::~Prover() = default;

std::int32_t Prover::Score(Position& position, int depth, int lonePlies) {
    if (WithinTables(position, tables_))
        if (const std::optional<tables::Outcome> outcome = tables_->Probe(tables::AbsoluteOf(position)))
            return TableScore(*outcome);
    const std::vector<Move> moves = LegalMoves(position);
    // A side without a legal move has lost.
    if (moves.empty()) return -WinScore;
    if (moves.size() == 1 && lonePlies < MaxLonePlies) {
        const std::uint64_t key = position.HashKey;
        MakeMove(position, moves.front());
        const std::int32_t score = -Score(position, std::max(1, depth - 1), lonePlies + 1);
        UnmakeMove(position, moves.front());
        position.HashKey = key;
        return score;
    }
    SearchOptions options;
    options.Kind = SearchKind::Classic;
    options.MaxDepth = std::max(1, depth);
    options.TimeBudgetMs = DepthControlBudget;
    options.Analysis = true;
    worker_->SetHost(nullptr);
    worker_->Pos = position;
    Move best{};
    worker_->Think(best, options);
    nodes_ += worker_->NodeCount;
    if (worker_->LastReport.LineLength == 0) return Evaluate(position);
    return worker_->LastReport.Score;
}

std::string Prover::SecondOpinion(const Position& position, const Move& solution, std::int32_t wins) {
    SearchOptions options;
    options.Kind = SearchKind::Selective;
    options.Eval = EvalKind::Classic;
    options.MaxDepth = SecondOpinionDepth;
    options.TimeBudgetMs = DepthControlBudget;
    options.Analysis = true;
    options.Lines = 2;
    options.Tables = tables_;
    LinesRecorder recorder;
    // Its own table, emptied, and a searcher of its own: the same search
    // each time.
    selectiveTable_.Clear();
    const auto worker = std::make_unique<Worker>(table_);
    worker->SetSelectiveTable(&selectiveTable_);
    worker->SetHost(&recorder);
    worker->Pos = position;
    Move best{};
    worker->Think(best, options);
    nodes_ += worker->NodeCount;
    if (recorder.Count() == 0) return {};
    const ScoredMove first = recorder.lines[0];
    const std::string solutionText = MoveText(position, solution);
    if (!SameOutcome(first.move, solution)) {
        if (first.score >= wins)
            return "the deeper search finds a second solution " + MoveText(position, first.move) + " (score " +
                   ScoreText(first.score) + ") beside " + solutionText;
        return "the deeper search finds no win (best " + MoveText(position, first.move) + ", score " +
               ScoreText(first.score) + ")";
    }
    if (first.score < wins)
        return "the deeper search finds no win in " + solutionText + " (score " + ScoreText(first.score) + ")";
    if (recorder.Count() > 1) {
        const ScoredMove second = recorder.lines[1];
        if (second.score >= wins && first.score - second.score < SecondSolutionMargin)
            return "the deeper search finds a second solution " + MoveText(position, second.move) + " (score " +
                   ScoreText(second.score) + ") beside " + solutionText + " (score " + ScoreText(first.score) + ")";
    }
    return {};
}

std::vector<ScoredMove> Prover::ScoreMoves(const Position& position, int depth) {
    std::vector<ScoredMove> scored;
    Position work = position;
    for (const Move& m : LegalMoves(position)) {
        const std::uint64_t key = work.HashKey;
        MakeMove(work, m);
        const std::int32_t score = -Score(work, depth - 1, 0);
        UnmakeMove(work, m);
        work.HashKey = key;
        scored.push_back({m, score});
    }
    return scored;
}

std::vector<Prover::Iteration> Prover::Deepen(const Position& position, int maxDepth) {
    std::vector<Iteration> iterations(static_cast<std::size_t>(maxDepth) + 1);
    DepthRecorder recorder(iterations);
    SearchOptions options;
    options.Kind = SearchKind::Classic;
    options.MaxDepth = maxDepth;
    options.TimeBudgetMs = DepthControlBudget;
    options.Analysis = true;
    table_.Clear();
    worker_->ForgetTableMove();
    worker_->SetHost(&recorder);
    worker_->Pos = position;
    Move best{};
    worker_->Think(best, options);
    worker_->SetHost(nullptr);
    // An iteration that found no new best line kept the one before.
    for (std::size_t d = 2; d < iterations.size(); ++d)
        if (!iterations[d].reported && iterations[d - 1].reported)
            iterations[d] = {iterations[d - 1].move, iterations[d - 1].score, true};
    return iterations;
}

Proof Prover::Prove(const Position& start, const std::vector<Move>* given) {
    Proof proof;
    // The same searches from the same empty table: the checker sees what
    // the miner saw.
    table_.Clear();
    worker_->ForgetTableMove();
    nodes_ = 0;
    const int solver = start.SideToMove;
    proof.StartMaterial = MaterialFor(start, solver);
    proof.Ending = WithinTables(start, tables_);
    const std::int32_t wins = proof.StartMaterial + WinMargin;
    const auto fail = [&](int ply, std::string problem, bool second = false) {
        proof.Ok = false;
        proof.FailedPly = ply;
        proof.Problem = std::move(problem);
        proof.SecondSolution = second;
        return proof;
    };
    if (proof.Ending) {
        const std::optional<tables::Outcome> outcome = tables_->Probe(tables::AbsoluteOf(start));
        if (!outcome || outcome->verdict != tables::Verdict::Win)
            return fail(0, "the endgame tables do not give the side to move a win");
    }
    if (LegalMoves(start).size() < 2) return fail(0, "the first move is forced: there is nothing to find");

    Position pos = start;
    int solverMoves = 0;
    for (int ply = 0;; ++ply) {
        const bool solverTurn = ply % 2 == 0;
        const std::string moveNumber = "ply " + std::to_string(ply + 1);
        if (given != nullptr && ply == static_cast<int>(given->size())) {
            if (solverTurn) return fail(ply, "the line ends on the defender's move");
            const std::int32_t gain = MaterialFor(pos, solver) - proof.StartMaterial;
            const bool over = LegalMoves(pos).empty();
            if (!over && !proof.Ending && (gain < ManScore || HasCapture(pos)))
                return fail(ply, "the line ends before its gain is plain (material " + std::to_string(gain) +
                                     (HasCapture(pos) ? ", a capture pending)" : ")"));
            break;
        }
        if (given == nullptr && ply >= MaxLinePlies) {
            if (proof.Ending) break;
            return fail(ply, "no plain gain within " + std::to_string(MaxLinePlies) + " plies");
        }
        const std::vector<ScoredMove> scored = ScoreMoves(pos, depth_);
        if (scored.empty()) return fail(ply, "no legal move");
        if (nodes_ > MaxProofNodes)
            return fail(ply, "given up after " + std::to_string(nodes_) + " nodes: too costly to prove");
        std::size_t chosen = 0;
        if (given != nullptr) {
            const Move& m = (*given)[static_cast<std::size_t>(ply)];
            chosen = scored.size();
            for (std::size_t i = 0; i < scored.size(); ++i)
                if (SameOutcome(scored[i].move, m)) chosen = i;
            if (chosen == scored.size()) return fail(ply, moveNumber + ": the move is not legal");
        } else {
            for (std::size_t i = 1; i < scored.size(); ++i)
                if (scored[i].score > scored[chosen].score) chosen = i;
        }
        const ScoredMove pick = scored[chosen];
        const std::string pickText = MoveText(pos, pick.move);
        if (solverTurn) {
            if (proof.Ending ? pick.score < MateBand : pick.score < wins)
                return fail(ply, moveNumber + ": " + pickText +
                                     (proof.Ending ? " does not keep the win"
                                                   : " wins no material (score " + ScoreText(pick.score) + ", needs " +
                                                         std::to_string(wins) + ")"));
            std::int32_t second = -WinScore;
            for (std::size_t i = 0; i < scored.size(); ++i) {
                if (i == chosen) continue;
                const ScoredMove& other = scored[i];
                second = std::max(second, other.score);
                const bool alsoWins = proof.Ending
                                          ? other.score >= MateBand
                                          : other.score >= wins && pick.score - other.score < SecondSolutionMargin;
                if (!alsoWins) continue;
                // An ending's line is cut where the win has several ways on:
                // from there it is converting, not solving.
                if (given == nullptr && proof.Ending && solverMoves > 0) {
                    proof.Line.pop_back();
                    pos = start;
                    for (const Move& m : proof.Line) MakeMove(pos, m);
                    proof.Ok = true;
                    proof.FinalGain = MaterialFor(pos, solver) - proof.StartMaterial;
                    return proof;
                }
                return fail(ply,
                            moveNumber + ": second solution " + MoveText(pos, other.move) + " (score " +
                                ScoreText(other.score) + ") beside " + pickText + " (score " + ScoreText(pick.score) +
                                ")",
                            true);
            }
            if (ply == 0) {
                proof.FirstScore = pick.score;
                proof.SecondScore = second;
            }
            if (secondOpinion_ && !proof.Ending && scored.size() > 1) {
                const std::string doubt = SecondOpinion(pos, pick.move, wins);
                if (!doubt.empty())
                    return fail(ply, moveNumber + ": " + doubt, doubt.find("second") != std::string::npos);
            }
        } else {
            for (const ScoredMove& reply : scored) {
                const std::int32_t forSolver = -reply.score;
                if (proof.Ending ? forSolver < MateBand : forSolver < wins)
                    return fail(ply, moveNumber + ": the defender escapes with " + MoveText(pos, reply.move) +
                                         " (score " + ScoreText(forSolver) + " for the solver)");
            }
        }
        MakeMove(pos, pick.move);
        proof.Line.push_back(pick.move);
        if (solverTurn) ++solverMoves;
        if (solverTurn && given == nullptr) {
            const std::int32_t gain = MaterialFor(pos, solver) - proof.StartMaterial;
            if (LegalMoves(pos).empty()) break;
            if (gain >= ManScore && !HasCapture(pos)) break;
            if (proof.Ending && solverMoves >= MaxEndingMoves) break;
        }
    }
    proof.Ok = true;
    proof.FinalGain = MaterialFor(pos, solver) - proof.StartMaterial;
    return proof;
}

}  // namespace korvel::puzzles

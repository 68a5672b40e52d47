#include "game/endings.h"

#include "engine/generator.h"
#include "engine/move.h"
#include "notation/fen.h"
#include "search/game_path.h"
#include "tables/probe.h"

namespace korvel {

std::string EndingPosition(const Ending& ending) { return ReadFen(ending.Fen).Position; }

EndingPractice::EndingPractice(const tables::TableSet* tables, const Ending& ending)
    : tables_(tables), ending_(ending), watch_(EndingPosition(ending)) {
    SetPosition(shown_, EndingPosition(ending));
    player_ = shown_.SideToMove;
    FindLegalMoves();
    ready_ = VerdictNow(watch_, shown_).has_value();
}

void EndingPractice::FindLegalMoves() {
    auto moves = std::make_unique<MoveStack>();
    Position position = shown_;
    GenerateLegal(position, *moves, 0);
    legal_.assign(moves->MoveList + 1, moves->MoveList + 1 + moves->MoveListEnd[0]);
}

std::optional<TableVerdict> EndingPractice::VerdictNow(const DrawWatch& watch, const Position& position) const {
    if (watch.Draw() != EndReason::None) return TableVerdict{tables::Verdict::Draw, 0};
    Position copy = position;
    if (CountLegalMoves(copy) == 0) return TableVerdict{tables::Verdict::Loss, 0};
    std::optional<TableVerdict> verdict = VerdictOfPosition(tables_, PositionToString(position), false);
    if (!verdict || verdict->Verdict == tables::Verdict::Draw) return verdict;
    // A win the draw rules would end before it is played out is none.
    GamePath path;
    watch.FillGamePath(path, true);
    if (RulesDrawBeforeTableWin(path.Counters, position, verdict->Plies, verdict->Verdict == tables::Verdict::Win))
        return TableVerdict{tables::Verdict::Draw, 0};
    return verdict;
}

std::optional<TableVerdict> EndingPractice::VerdictAfter(const DrawWatch& watch, const Move& m) const {
    DrawWatch after = watch;
    after.Play(m);
    Position position = shown_;
    MakeMove(position, m);
    return VerdictNow(after, position);
}

bool EndingPractice::Over() const { return legal_.empty() || watch_.Draw() != EndReason::None; }

EndingJudgement EndingPractice::Standing() const {
    EndingJudgement judgement;
    const std::optional<TableVerdict> verdict = VerdictNow(watch_, shown_);
    if (!verdict) return judgement;
    const bool playerToMove = shown_.SideToMove == player_;
    judgement.ForPlayer = verdict->Verdict;
    if (!playerToMove && verdict->Verdict != tables::Verdict::Draw)
        judgement.ForPlayer = verdict->Verdict == tables::Verdict::Win ? tables::Verdict::Loss : tables::Verdict::Win;
    // The player's own moves to the end: from the player's turn, the moves
    // of the side to move; from the program's, one ply fewer.
    judgement.Moves = playerToMove ? verdict->Moves() : verdict->Plies / 2;
    judgement.Kept = ending_.Goal == EndingGoal::Win ? judgement.ForPlayer == tables::Verdict::Win
                                                     : judgement.ForPlayer != tables::Verdict::Loss;
    return judgement;
}

std::optional<int> EndingPractice::FifteenMovesLeft() const {
    GamePath path;
    watch_.FillGamePath(path, true);
    if (!path.Counters.LonelyKing) return std::nullopt;
    return std::max(0, 15 - path.Counters.StrongerMoves);
}

void EndingPractice::Apply(const Move& m) {
    watch_.Play(m);
    MakeMove(shown_, m);
    FindLegalMoves();
}

EndingJudgement EndingPractice::Play(const Move& m) {
    Apply(m);
    return Standing();
}

std::optional<Move> EndingPractice::BestMove() const {
    if (Over()) return std::nullopt;
    std::optional<Move> best;
    int bestScore = 0;
    for (const Move& m : legal_) {
        const std::optional<TableVerdict> verdict = VerdictAfter(watch_, m);
        if (!verdict) continue;
        // The verdict is the opponent's after m.
        int score = 0;
        if (verdict->Verdict == tables::Verdict::Loss) score = 100000 - verdict->Plies;
        if (verdict->Verdict == tables::Verdict::Win) score = -100000 + verdict->Plies;
        if (!best || score > bestScore) {
            best = m;
            bestScore = score;
        }
    }
    return best ? best : std::optional<Move>(legal_.front());
}

std::optional<Move> EndingPractice::Defend() {
    if (Over() || shown_.SideToMove == player_) return std::nullopt;
    const std::optional<Move> best = BestMove();
    if (best) Apply(*best);
    return best;
}

}  // namespace korvel

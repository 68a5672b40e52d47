// GameFlow's analysis of the whole record: started, stopped, and its review
// kept in step with the record.
#include <algorithm>

#include "files/gamefile.h"
#include "files/record.h"
#include "game/flow.h"

namespace korvel {

bool GameFlow::HasReview() const {
    return std::any_of(review_.Plies.begin(), review_.Plies.end(), [](const PlyReview& ply) { return ply.Analysed; });
}

bool GameFlow::WhiteMovesFirst() const { return record_.WhiteMovesFirst(); }

void GameFlow::CutReview(std::int32_t plies) {
    const auto kept = static_cast<std::size_t>(std::max(plies, 0));
    if (review_.Plies.size() > kept) review_.Plies.resize(kept);
    // What was learnt of the plies kept still holds; the summary is theirs.
    if (HasReview())
        Summarise(review_, WhiteMovesFirst());
    else
        review_ = {};
}

bool GameFlow::StartReview(const ReviewStrength& strength) {
    if (thinking_ || Reviewing() || record_.Length() == 0) return false;
    ReviewOptions options;
    options.Search.Threads = threads_;
    options.Search.Tables = tables_.get();
    if (strength.Depth > 0) {
        options.Search.MaxDepth = std::clamp(strength.Depth, 1, 99);
        options.Search.TimeBudgetMs = DepthControlBudget;
    } else {
        options.Search.MaxDepth = 99;
        options.Search.TimeBudgetMs = std::max(strength.TimeMs, 1);
    }
    options.DrawRules = drawRules_;

    // A game analysed before keeps that analysis for every ply this run
    // does not reach (it may be stopped); each ply it does reach is renewed.
    review_.Plies.resize(static_cast<std::size_t>(record_.Length()));
    view_.ReviewChanged(0);
    reviewRunner_.Start(
        RecordedGame(record_), options,
        [this](int done, int total, int ply, const PlyReview& learnt) {
            if (ply >= 0 && static_cast<std::size_t>(ply) < review_.Plies.size()) {
                review_.Plies[static_cast<std::size_t>(ply)] = learnt;
                Summarise(review_, WhiteMovesFirst());
            }
            view_.ReviewProgress(done, total);
            if (ply >= 0) view_.ReviewChanged(ply + 1);
        },
        [this](const GameReview& review, bool stopped) {
            // The record has not changed meanwhile: no move is played while
            // the analysis runs, and a new game cancels it.
            RenewReview(review_, review, WhiteMovesFirst());
            CutReview(record_.Length());
            view_.ReviewEnded(stopped);
        });
    return true;
}

}  // namespace korvel

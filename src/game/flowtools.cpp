// GameFlow's tools for the player: a game from a set-up or pasted position,
// a hint, and the game or the position shown as PDN text.
#include "engine/generator.h"
#include "engine/setup.h"
#include "files/gamefile.h"
#include "game/flow.h"
#include "notation/fen.h"
#include "search/think.h"

namespace korvel {

namespace {

// As deep as MaxDepth reaches: under a time budget the time decides.
constexpr std::int32_t DeepestIteration = 99;

}  // namespace

PositionCheck GameFlow::StartFromPosition(const std::string& position) {
    PositionCheck check = CheckSetUpPosition(position);
    if (!check.Ok()) return check;
    CancelSearch();
    SaveGameIfAny(folders_.GamesFolderRoot());  // a file error stops here and the old game stays

    GameFile game;
    game.StartPosition = position;
    // Played here, by the players of the settings, not by those an opened
    // game's tags named.
    playersTagged_ = false;
    StartOpenedGame(game);
    return check;
}

bool GameFlow::CanHint() const {
    // The board takes no move for the computer's side, so neither does a
    // hint: that side's move is the computer's to find.
    return !thinking_ && !Reviewing() && !variation_ && !settings_.ComputerPlaysSide(shown_->SideToMove) &&
           CountLegalMoves(*shown_) != 0;
}

bool GameFlow::StartHint() {
    if (!CanHint()) return false;
    // A depth chosen against the computer is the control in force; without
    // one (time control, or the 99 that two players at the board get) the
    // hint would take a whole move's thinking, or never end.
    SearchOptions options = MoveOptions();
    if (!settings_.DepthControl() || settings_.TwoPlayers()) {
        options = SearchOptions{};
        options.Threads = Threads();
        options.TimeBudgetMs = HintBudgetMs;
        options.MaxDepth = DeepestIteration;
    }
    StartSearch(SearchTask::Hint, *shown_, options, nullptr);
    return true;
}

std::string GameFlow::GamePdnText() const { return PdnOfRecord(GamePdnHeader()); }

std::string GameFlow::PdnOfRecord(const PdnHeader& header) const {
    GameFile game = RecordedGame(record_);
    notes_.WriteInto(game);
    return HasReview() ? AnnotatedPdnText(game, header, review_) : PdnText(game, header);
}

void GameFlow::AppendGameTo(const std::string& path) const { AppendPdnGame(path, GamePdnText()); }

// The record's entry of the shown ply is the position shown.
std::string GameFlow::ShownFen() const {
    return FenOfPosition(variation_ ? variation_->Positions[static_cast<std::size_t>(variation_->Step)]
                                    : record_[record_.Ply()].Position);
}

}  // namespace korvel

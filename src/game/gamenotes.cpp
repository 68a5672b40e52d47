#include "game/gamenotes.h"

#include <algorithm>

namespace korvel {

GameNotes GameNotes::OfGame(const GameFile& game) {
    GameNotes notes;
    notes.comment_ = game.Comment;
    notes.plies_ = game.Notes;
    notes.plies_.resize(std::min(notes.plies_.size(), game.Moves.size()));
    return notes;
}

const MoveNotes* GameNotes::OfPly(std::int32_t ply) const {
    if (ply < 1 || static_cast<std::size_t>(ply) > plies_.size()) return nullptr;
    const MoveNotes& notes = plies_[static_cast<std::size_t>(ply - 1)];
    return notes.Empty() ? nullptr : &notes;
}

MoveNotes& GameNotes::ForPly(std::int32_t ply) {
    const auto k = static_cast<std::size_t>(std::max(ply, 1) - 1);
    if (k >= plies_.size()) plies_.resize(k + 1);
    return plies_[k];
}

void GameNotes::CutTo(std::int32_t plies) {
    if (plies >= 0 && static_cast<std::size_t>(plies) < plies_.size()) plies_.resize(static_cast<std::size_t>(plies));
}

bool GameNotes::Empty() const {
    return comment_.empty() && std::all_of(plies_.begin(), plies_.end(), [](const MoveNotes& n) { return n.Empty(); });
}

void GameNotes::WriteInto(GameFile& game) const {
    if (Empty()) return;
    game.Comment = comment_;
    game.Notes = plies_;
    game.Notes.resize(game.Moves.size());
}

std::string ReadableComment(std::string_view comment) {
    std::string out;
    while (!comment.empty()) {
        const std::size_t at = comment.find("[%");
        const std::size_t end = at == std::string_view::npos ? at : comment.find(']', at);
        if (end == std::string_view::npos) {
            out += comment;
            break;
        }
        out += comment.substr(0, at);
        comment.remove_prefix(end + 1);
    }
    // The blanks the commands stood between.
    std::string collapsed;
    for (char c : out) {
        if (c == ' ' && (collapsed.empty() || collapsed.back() == ' ')) continue;
        collapsed += c;
    }
    while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    return collapsed;
}

}  // namespace korvel

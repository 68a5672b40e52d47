// GameFlow's variations: the lines a file or the analysis gives instead of
// a ply's move, stepped into and out of on the board while the record stays
// as it is.
#include <algorithm>

#include "engine/move.h"
#include "engine/position.h"
#include "game/flow.h"
#include "notation/gamecheck.h"
#include "notation/pdnvariation.h"
#include "review/review.h"

namespace korvel {

std::vector<PlyVariation> GameFlow::Variations(std::int32_t ply) const {
    std::vector<PlyVariation> lines;
    if (ply < 1 || ply > record_.Length()) return lines;
    ReplayBoard board;
    board.SetPosition(record_[ply - 1].Position);
    if (const MoveNotes* notes = notes_.OfPly(ply))
        for (const std::string& text : notes->Variations) {
            VariationRead read = ReadVariation(board, text);
            lines.push_back({text, std::move(read.Moves), read.Whole, false});
        }
    const auto k = static_cast<std::size_t>(ply - 1);
    if (k < review_.Plies.size()) {
        const PlyReview& reviewed = review_.Plies[k];
        const bool other =
            !reviewed.BestLine.empty() && !SameMove(reviewed.BestLine.front(), record_[ply - 1].NextMove);
        const bool given = !lines.empty() && !lines.front().Moves.empty() && other &&
                           SameMove(lines.front().Moves.front(), reviewed.BestLine.front());
        if (other && !given) lines.push_back({{}, reviewed.BestLine, true, true});
    }
    return lines;
}

bool GameFlow::EnterVariation(std::int32_t ply, int index) {
    if (thinking_) return false;
    std::vector<PlyVariation> lines = Variations(ply);
    if (index < 0 || static_cast<std::size_t>(index) >= lines.size()) return false;
    PlyVariation& line = lines[static_cast<std::size_t>(index)];
    if (line.Moves.empty()) return false;
    LeaveVariation();
    ShowRecordedPly(ply - 1);
    ShownVariation shown;
    shown.Ply = ply;
    Position board;
    SetPosition(board, record_[ply - 1].Position);
    shown.Positions.push_back(PositionToString(board));
    for (const Move& m : line.Moves) {
        MakeMove(board, m);
        shown.Positions.push_back(PositionToString(board));
    }
    shown.Index = index;
    shown.Line = std::move(line);
    variation_ = std::move(shown);
    ShowVariationStep(1);
    return true;
}

void GameFlow::ShowVariationStep(std::int32_t step) {
    if (!variation_) return;
    const auto last = static_cast<std::int32_t>(variation_->Line.Moves.size());
    variation_->Step = std::clamp(step, 0, last);
    SetPosition(*shown_, variation_->Positions[static_cast<std::size_t>(variation_->Step)]);
    GenerateShownMoves();
    view_.PositionChanged();
    view_.VariationChanged();
    view_.RecordStepsChanged();
}

void GameFlow::LeaveVariation() {
    if (!variation_) return;
    variation_.reset();
    ShowRecordPosition();
    view_.VariationChanged();
}

void GameFlow::ShowRecordPosition() {
    SetPosition(*shown_, record_[record_.Ply()].Position);
    GenerateShownMoves();
    view_.PositionChanged();
    view_.RecordStepsChanged();
}

}  // namespace korvel

namespace korvel {

namespace {

// Whether a variation's text is its moves alone, so that writing it again
// from them loses nothing.
bool MovesAlone(const PlyVariation& line) {
    return line.Whole && !line.Better && line.Text.find_first_of("({") == std::string::npos;
}

}  // namespace

bool GameFlow::StartVariation(const Move& m) {
    const std::int32_t k = record_.Ply();
    if (thinking_ || variation_ || k >= record_.Length() || SameMove(m, record_[k].NextMove)) return false;
    MoveNotes& notes = notes_.ForPly(k + 1);
    notes.Variations.emplace_back();
    WriteVariation(k + 1, static_cast<int>(notes.Variations.size()) - 1, {m});
    return true;
}

void GameFlow::ExtendVariation(const Move& m) {
    if (thinking_ || !variation_) return;
    // The variation's own next move is a step through it.
    const std::vector<Move>& moves = variation_->Line.Moves;
    const auto step = static_cast<std::size_t>(variation_->Step);
    if (step < moves.size() && SameMove(m, moves[step])) return ShowVariationStep(variation_->Step + 1);
    if (!MovesAlone(variation_->Line)) return;
    std::vector<Move> line(variation_->Line.Moves.begin(), variation_->Line.Moves.begin() + variation_->Step);
    line.push_back(m);
    WriteVariation(variation_->Ply, variation_->Index, line);
}

void GameFlow::WriteVariation(std::int32_t ply, int index, const std::vector<Move>& line) {
    ReplayBoard board;
    board.SetPosition(record_[ply - 1].Position);
    const int first = ply - 1 + (WhiteMovesFirst() ? 0 : 1);
    notes_.ForPly(ply).Variations[static_cast<std::size_t>(index)] = PdnLineText(board, line, first);
    variation_.reset();
    if (!EnterVariation(ply, index)) return;
    ShowVariationStep(static_cast<std::int32_t>(line.size()));
}

}  // namespace korvel

#include "game/draws.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "engine/generator.h"
#include "engine/keys.h"
#include "engine/position.h"
#include "files/record.h"

namespace korvel {

namespace {

constexpr int RepetitionsForDraw = 3;
using draw_rule::KingsOnlyPlies;
using draw_rule::LargeEndingPlies;
using draw_rule::LonelyKingMoves;
using draw_rule::SmallEndingPlies;

// Place of a cell in the position string; -1 for border cells.
constexpr std::array<std::int8_t, BoardCells> PositionIndex = [] {
    std::array<std::int8_t, BoardCells> index{};
    index.fill(-1);
    for (int k = 0; k < 32; ++k) index[PlayableCells[k]] = static_cast<std::int8_t>(k);
    return index;
}();

struct MaterialCount {
    int whiteMen = 0, whiteKings = 0, blackMen = 0, blackKings = 0;
};

MaterialCount MaterialOf(std::string_view position) {
    MaterialCount m;
    for (int k = 0; k < 32; ++k) {
        switch (position[k]) {
            case 'w': ++m.whiteMen; break;
            case 'W': ++m.whiteKings; break;
            case 'b': ++m.blackMen; break;
            case 'B': ++m.blackKings; break;
            default: break;
        }
    }
    return m;
}

// The side that has three or more kings and no man against a lone king, or
// -1 when the board holds no such balance.
int StrongerAgainstLoneKing(const MaterialCount& m) {
    if (m.whiteKings >= 3 && m.whiteMen == 0 && m.blackKings == 1 && m.blackMen == 0) return 0;
    if (m.blackKings >= 3 && m.blackMen == 0 && m.whiteKings == 1 && m.whiteMen == 0) return 1;
    return -1;
}

char Crowned(char piece) { return piece == 'w' ? 'W' : piece == 'b' ? 'B' : piece; }
bool IsKing(char piece) { return piece == 'W' || piece == 'B'; }

}  // namespace

DrawWatch::DrawWatch(std::string_view start) : position_(start.substr(0, PositionStringLength)) {
    position_.resize(PositionStringLength, '.');
    reversible_.push_back(position_);
    lonelyKing_ = StrongerAgainstLoneKing(MaterialOf(position_)) >= 0;
}

void DrawWatch::Play(const Move& m) {
    assert(m.From < BoardCells && m.To < BoardCells && PositionIndex[m.From] >= 0 && PositionIndex[m.To] >= 0);
    const int mover = position_[32] == 'w' ? 0 : 1;
    const char piece = position_[PositionIndex[m.From]];
    const bool capture = m.CaptureCount > 0;
    position_[PositionIndex[m.From]] = '.';
    for (int i = 0; i < m.CaptureCount; ++i) position_[PositionIndex[m.Captured[i]]] = '.';
    position_[PositionIndex[m.To]] = m.Promotes ? Crowned(piece) : piece;
    position_[32] = mover == 0 ? 'b' : 'w';

    const bool kingMove = IsKing(piece);
    const bool balanceChanged = capture || m.Promotes;
    kingPlies_ = kingMove && !capture ? kingPlies_ + 1 : 0;
    pliesUnchanged_ = balanceChanged ? 0 : pliesUnchanged_ + 1;
    if (capture || !kingMove) reversible_.clear();
    reversible_.push_back(position_);

    const int stronger = StrongerAgainstLoneKing(MaterialOf(position_));
    // The count starts when the balance arises, by a capture or from the
    // start; the move that brings it about is not one of the fifteen.
    if (stronger < 0 || !lonelyKing_ || balanceChanged)
        strongerMoves_ = 0;
    else if (mover == stronger)
        ++strongerMoves_;
    lonelyKing_ = stronger >= 0;
}

EndReason DrawWatch::Draw() const {
    if (std::count(reversible_.begin(), reversible_.end(), position_) >= RepetitionsForDraw)
        return EndReason::Repetition;
    if (lonelyKing_ && strongerMoves_ >= LonelyKingMoves) return EndReason::ThreeKingsAgainstOne;
    if (kingPlies_ >= KingsOnlyPlies) return EndReason::KingsOnly;
    const MaterialCount m = MaterialOf(position_);
    if (m.whiteKings > 0 && m.blackKings > 0) {
        const int pieces = m.whiteMen + m.whiteKings + m.blackMen + m.blackKings;
        if ((pieces == 4 || pieces == 5) && pliesUnchanged_ >= SmallEndingPlies) return EndReason::Unchanged30Moves;
        if ((pieces == 6 || pieces == 7) && pliesUnchanged_ >= LargeEndingPlies) return EndReason::Unchanged60Moves;
    }
    return EndReason::None;
}

void DrawWatch::FillGamePath(GamePath& path, bool rulesOn) const {
    path.RulesOn = rulesOn;
    path.Counters.KingPlies = static_cast<std::int16_t>(std::min(kingPlies_, 1000));
    path.Counters.PliesUnchanged = static_cast<std::int16_t>(std::min(pliesUnchanged_, 1000));
    path.Counters.StrongerMoves = static_cast<std::int16_t>(std::min(strongerMoves_, 1000));
    path.Counters.LonelyKing = lonelyKing_;
    // The last of the reversible positions is the one reached: the root.
    const int before = static_cast<int>(reversible_.size()) - 1;
    const int kept = std::min(before, MaxGamePathLength);
    korvel::Position board;
    for (int i = 0; i < kept; ++i) {
        SetPosition(board, reversible_[static_cast<std::size_t>(before - kept + i)]);
        path.Keys[i] = ComputeHashKey(board);
    }
    path.Length = kept;
}

void FillGamePathFromRecord(const GameRecord& record, std::int32_t plies, bool rulesOn, GamePath& path) {
    DrawWatch watch(record[0].Position);
    for (std::int32_t ply = 0; ply < plies; ++ply) watch.Play(record[ply].NextMove);
    watch.FillGamePath(path, rulesOn);
}

EndReason DrawInRecord(const GameRecord& record, std::int32_t plies) {
    DrawWatch watch(record[0].Position);
    for (std::int32_t ply = 0; ply < plies; ++ply) watch.Play(record[ply].NextMove);
    return watch.Draw();
}

GameOutcome JudgeResult(const GameOutcome& given, bool sideToMoveHasMove, std::uint8_t sideToMove, EndReason draw) {
    if (!sideToMoveHasMove) return {sideToMove == 0 ? GameEnd::BlackWins : GameEnd::WhiteWins, EndReason::NoMove};
    if (given.End != GameEnd::None && !IsRuleReason(given.Reason)) {
        if (given.End == GameEnd::Draw && given.Reason == EndReason::None && draw != EndReason::None)
            return {GameEnd::Draw, draw};
        return given;
    }
    if (draw != EndReason::None) return {GameEnd::Draw, draw};
    return {};
}

GameOutcome FinalResult(const GameFile& game, bool drawRules) {
    DrawWatch watch(game.StartPosition);
    for (const Move& m : game.Moves) watch.Play(m);
    korvel::Position end;
    SetPosition(end, watch.Position());
    const bool hasMove = CountLegalMoves(end) != 0;
    const std::uint8_t side = watch.Position()[32] == 'w' ? 0 : 1;
    return JudgeResult(game.Result, hasMove, side, drawRules ? watch.Draw() : EndReason::None);
}

}  // namespace korvel

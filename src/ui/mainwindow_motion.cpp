// Moves shown as they are made: the step from the ply shown before to the
// one shown now moves on the board, one ply after another, and is heard.
#include <QAction>
#include <QSettings>
#include <algorithm>
#include <cstdlib>

#include "engine/position.h"
#include "game/movepath.h"
#include "ui/boardview.h"
#include "ui/commands.h"
#include "ui/mainwindow.h"
#include "ui/sounds.h"

namespace korvel {

namespace {

constexpr const char* SoundsKey = "view/sounds";
// A plain move takes this long to show; each further jump of a capture adds
// the second.
constexpr int MoveMs = 200;
constexpr int FurtherJumpMs = 120;
// A take-back of the computer's reply and the player's move is shown ply by
// ply; longer jumps through the record are shown at once.
constexpr std::int32_t MostPliesShownMoving = 2;

using Pieces = std::array<std::uint8_t, BoardCells>;

Pieces PiecesOf(const std::uint8_t* board) {
    Pieces pieces{};
    for (std::uint8_t cell : PlayableCells) pieces[cell] = board[cell];
    return pieces;
}

// The move m made (or taken back) on the way to the pieces it leaves.
MoveAnimation AnimationOf(const Move& m, bool forward, const Pieces& reached) {
    MoveAnimation animation;
    animation.Path = PathOf(m);
    animation.Backwards = !forward;
    const std::uint8_t piece = forward ? reached[m.To] : reached[m.From];
    // A man crowned on the way starts as a man.
    animation.Piece = forward && m.Promotes != 0 ? static_cast<std::uint8_t>(piece & ~4) : piece;
    animation.CaptureCount = m.CaptureCount;
    for (int k = 0; k < m.CaptureCount; ++k) {
        animation.Captured[static_cast<std::size_t>(k)] = m.Captured[k];
        animation.CapturedPieces[static_cast<std::size_t>(k)] = m.CapturedPieces[k];
    }
    animation.Milliseconds = MoveMs + FurtherJumpMs * std::max(0, m.CaptureCount - 1);
    return animation;
}

}  // namespace

void MainWindow::ConnectMotion() {
    connect(commands_->Sounds, &QAction::toggled, this, [](bool on) { QSettings().setValue(SoundsKey, on); });
    commands_->Sounds->setChecked(QSettings().value(SoundsKey, false).toBool());
    connect(board_, &BoardView::AnimatedMoveStarted, this, [this](int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < stepSounds_.size())
            PlaySound(stepSounds_[static_cast<std::size_t>(index)]);
    });
}

void MainWindow::SetSoundPlayer(std::unique_ptr<SoundPlayer> player) { sounds_ = std::move(player); }

void MainWindow::PlaySound(Sound sound) {
    if (!commands_->Sounds->isChecked()) return;
    if (!sounds_) sounds_ = std::make_unique<EffectPlayer>();
    sounds_->Play(sound);
}

// A step of one or two plies, forward or back, is shown ply by ply: a
// take-back of the computer's reply and the player's move shows the reply
// going back, then the player's move. A piece the player dropped is where
// it goes already and is only heard.
void MainWindow::ShowStep(std::int32_t shownBefore, bool dropped) {
    const std::int32_t change = game_.Record().Ply() - shownBefore;
    stepSounds_.clear();
    if (setUp_ || change == 0 || std::abs(change) > MostPliesShownMoving) return;
    const bool forward = change > 0;
    std::vector<MoveAnimation> moves;
    bool captures = false;
    for (std::int32_t k = 0; k < std::abs(change); ++k) {
        // The record's entry whose move is shown, and the entry of the
        // position it leads to.
        const std::int32_t entry = forward ? shownBefore + k : shownBefore - 1 - k;
        const std::int32_t reached = forward ? entry + 1 : entry;
        const Move& m = game_.Record()[entry].NextMove;
        Pieces pieces = PiecesOf(game_.Shown().Board);
        if (reached != game_.Record().Ply()) {
            Position position;
            SetPosition(position, game_.Record()[reached].Position);
            pieces = PiecesOf(position.Board);
        }
        moves.push_back(AnimationOf(m, forward, pieces));
        if (reached != game_.Record().Ply()) moves.back().StillPieces = pieces;
        stepSounds_.push_back(m.CaptureCount > 0 ? Sound::Capture : Sound::Move);
        captures = captures || m.CaptureCount > 0;
    }
    if (dropped || !commands_->Animation->isChecked() || !board_->isVisible()) {
        // Shown at once, heard once.
        stepSounds_.clear();
        PlaySound(captures ? Sound::Capture : Sound::Move);
        return;
    }
    board_->AnimateInTurn(std::move(moves));
}

}  // namespace korvel

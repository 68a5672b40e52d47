// The Endings page of the Training window: endings every player must know
// (game/endings.h) on a board of their own, played against the endgame
// tables' best defence; after each move the tables say whether it keeps the
// result and how many moves the win still takes.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

#include "game/endings.h"
#include "game/moveinput.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace korvel {

class BoardView;

class EndingPage : public QWidget {
    Q_OBJECT
public:
    // tables gives the game's endgame tables when they are asked for (they
    // may be loaded after the window is made).
    explicit EndingPage(std::function<const tables::TableSet*()> tables, QWidget* parent = nullptr);

    BoardView* Board() const { return board_; }
    QListWidget* List() const { return list_; }
    QLabel* TaskLabel() const { return task_; }
    QLabel* WordLabel() const { return word_; }
    QPushButton* HintButton() const { return hint_; }
    QPushButton* AgainButton() const { return again_; }
    const EndingPractice* Practice() const { return practice_ ? &*practice_ : nullptr; }
    bool Replying() const { return replyTimer_.isActive(); }
    void ShowEnding(int index);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Retranslate();
    void SquareClicked(std::uint8_t cell);
    void Play(const Move& m);
    void Reply();
    void ShowWord();
    void Redraw();
    bool Accepting() const;

    std::function<const tables::TableSet*()> tables_;
    BoardView* board_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* task_ = nullptr;
    QLabel* word_ = nullptr;
    QLabel* rule_ = nullptr;
    QPushButton* hint_ = nullptr;
    QPushButton* again_ = nullptr;
    std::optional<EndingPractice> practice_;
    int current_ = -1;
    std::optional<EndingJudgement> judged_;  // of the player's last move
    bool hinted_ = false;
    Move last_{};
    bool hasLast_ = false;
    MoveInput input_;
    QTimer replyTimer_;
};

}  // namespace korvel

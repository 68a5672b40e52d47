// The Puzzles page of the Training window: a board of its own with the
// puzzle's position, the task, a word after each move, a hint, the themes to
// choose from and the player's rating. The player plays the solver's moves;
// the defender's replies come from the solution (game/puzzles.h). Nothing
// here touches the game in play.
#pragma once

#include <QTimer>
#include <QWidget>
#include <optional>
#include <vector>

#include "game/moveinput.h"
#include "game/puzzles.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace korvel {

class BoardView;

class PuzzlePage : public QWidget {
    Q_OBJECT
public:
    // The puzzles are read from the PDN file at path.
    explicit PuzzlePage(const QString& path, QWidget* parent = nullptr);

    BoardView* Board() const { return board_; }
    QLabel* TaskLabel() const { return task_; }
    QLabel* WordLabel() const { return word_; }
    QLabel* RatingLabel() const { return rating_; }
    QComboBox* ThemeBox() const { return themes_; }
    QPushButton* HintButton() const { return hint_; }
    QPushButton* NextButton() const { return next_; }
    QPushButton* BackButton() const { return back_; }
    QPushButton* ForwardButton() const { return forward_; }
    // The puzzle being solved; none when the file gave none of the theme.
    const PuzzleSolving* Solving() const { return solving_ ? &*solving_ : nullptr; }
    const std::vector<Puzzle>& Puzzles() const { return puzzles_; }
    const PuzzleProgress& Progress() const { return progress_; }
    // The ply of the line the board shows.
    int ShownPly() const { return shownPly_; }
    // Whether the defender's reply is still to come on the board.
    bool Replying() const { return replyTimer_.isActive() || takeBackTimer_.isActive(); }

    // Shows puzzle index of Puzzles() afresh.
    void ShowPuzzle(int index);
    void ShowNextPuzzle();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    void SquareClicked(std::uint8_t cell);
    void PieceDragged(std::uint8_t from, std::uint8_t to);
    void Play(const Move& m);
    void PlayReply();
    void GiveHint();
    void ShowPly(int ply);
    void Redraw();
    void ShowRating();
    void ShowTask();
    void RecordAttempt(bool solved);
    bool Accepting() const;

    BoardView* board_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* task_ = nullptr;
    QLabel* word_ = nullptr;
    QLabel* rating_ = nullptr;
    QLabel* themeLabel_ = nullptr;
    QComboBox* themes_ = nullptr;
    QPushButton* hint_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* toStart_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* toEnd_ = nullptr;

    std::vector<Puzzle> puzzles_;
    QString problem_;  // why there are no puzzles, when there are none
    PuzzleProgress progress_;
    std::optional<PuzzleSolving> solving_;
    int current_ = -1;
    int shownPly_ = 0;
    bool rated_ = false;  // this attempt has gone into the ratings
    bool hinted_ = false;
    // The word under the task: what the last move came to.
    enum class Word { None, Wrong, Right, Solved, Hint } wordShown_ = Word::None;
    MoveInput input_;
    std::optional<Move> wrongMove_;  // shown a moment before it is taken back
    QTimer replyTimer_;
    QTimer takeBackTimer_;
};

}  // namespace korvel

// The analysis of the whole game in a dock: its progress with a Stop while it
// runs, the evaluation graph, each side's count of marked moves and mean
// loss, and what the analysis says of the ply shown (its mark, the better
// move and its line).
#pragma once

#include <QWidget>
#include <cstdint>

#include "review/review.h"

class QLabel;
class QProgressBar;
class QToolButton;

namespace korvel {

class ReviewGraph;

class ReviewPanel : public QWidget {
    Q_OBJECT
public:
    explicit ReviewPanel(QWidget* parent = nullptr);

    ReviewGraph* Graph() const { return graph_; }
    QProgressBar* Progress() const { return progress_; }
    QToolButton* StopButton() const { return stop_; }
    QString SummaryText() const;
    QString PlyText() const;

    // The progress row shows while the analysis runs.
    void SetRunning(bool running);
    void SetProgress(int done, int total);
    // The graph and the summary of review; whiteFirst: the game's first move
    // is White's.
    void ShowReview(const GameReview& review, bool whiteFirst);
    // What the review holds of the ply shown (0: the start, nothing), whose
    // move played was played.
    void ShowPly(std::int32_t ply, const Move& played);

signals:
    void StopClicked();
    // The panel's words changed language.
    void Retranslated();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();

    QProgressBar* progress_ = nullptr;
    QToolButton* stop_ = nullptr;
    ReviewGraph* graph_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* ply_ = nullptr;
    // Kept to write the texts anew in another language.
    GameReview review_;
    bool whiteFirst_ = true;
    std::int32_t shown_ = 0;
    Move played_{};
};

}  // namespace korvel

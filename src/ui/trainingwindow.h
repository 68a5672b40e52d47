// The Training window: the puzzles on a board of their own, and the
// player's record against the levels. A window of its own beside the main
// one, so that the game in play stays as it is.
#pragma once

#include <QWidget>

class QTabWidget;

namespace korvel {

class PuzzlePage;
class StatisticsPage;

class TrainingWindow : public QWidget {
    Q_OBJECT
public:
    // The puzzles are read from the PDN file at puzzlesPath.
    explicit TrainingWindow(const QString& puzzlesPath, QWidget* parent = nullptr);

    PuzzlePage* Puzzles() const { return puzzles_; }
    StatisticsPage* Statistics() const { return statistics_; }
    void ShowPuzzles();
    void ShowStatistics();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();

    QTabWidget* tabs_ = nullptr;
    PuzzlePage* puzzles_ = nullptr;
    StatisticsPage* statistics_ = nullptr;
};

}  // namespace korvel

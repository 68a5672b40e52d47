// The Training window: the puzzles on a board of their own, and the
// player's record against the levels. A window of its own beside the main
// one, so that the game in play stays as it is.
#pragma once

#include <QWidget>
#include <functional>

class QTabWidget;

namespace korvel::tables {
class TableSet;
}

namespace korvel {

class EndingPage;
class PuzzlePage;
class StatisticsPage;

class TrainingWindow : public QWidget {
    Q_OBJECT
public:
    // The puzzles are read from the PDN file at puzzlesPath; the endings are
    // played against the tables that tables gives.
    TrainingWindow(const QString& puzzlesPath, std::function<const tables::TableSet*()> tables,
                   QWidget* parent = nullptr);

    PuzzlePage* Puzzles() const { return puzzles_; }
    StatisticsPage* Statistics() const { return statistics_; }
    EndingPage* Endings() const { return endings_; }
    void ShowPuzzles();
    void ShowEndings();
    void ShowStatistics();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();

    QTabWidget* tabs_ = nullptr;
    PuzzlePage* puzzles_ = nullptr;
    StatisticsPage* statistics_ = nullptr;
    EndingPage* endings_ = nullptr;
};

}  // namespace korvel

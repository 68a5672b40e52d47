// The search's progress ("Расчёт" in Russian), newest line on top: depth,
// time, positions, speed, score and the best line, which wraps in the width
// the panel has so that it is read whole; above them, for an analysis, the
// position they belong to and, when it looks for several best lines, those
// lines side by side (ui/bestlines.h). How many it looks for is chosen here
// and remembered between runs. The main window keeps it in a dock beside
// the board.
#pragma once

#include <QWidget>

#include "notation/report.h"

class QLabel;
class QComboBox;
class QTableWidget;

namespace korvel {

class BestLinesTable;

class AnalysisPanel : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisPanel(QWidget* parent = nullptr);

    // No lines and no caption, as before every search.
    void Clear();
    // The caption names the position analysed: the one after afterMove (its
    // number and move, as "12. c3-d4"), or the game's start when empty.
    void ShowAnalysed(const QString& afterMove);
    // The caption adds that the analysis stopped: its position has no move.
    void ShowNoMove();
    // The caption's text; empty when there is none.
    QString Caption() const;
    // Puts a report line on top: the texts of notation/report.h but for the
    // best line, which comes as the windows write moves (game/movelist.h).
    // A score in hundredths of a man is shown as the windows show scores
    // (ui/verdicttext.h); any other score text as it is.
    void AddReportRow(const ReportRow& row);
    // A report of the analysis's lineIndex-th best line (0 the best): the
    // best line's go on top as AddReportRow puts them, and every line of an
    // analysis (ShowAnalysed) that looks for several into the table of best
    // lines. scoreTip, when
    // not empty, says the score in full (a verdict of the endgame tables).
    void AddReport(const ReportRow& row, int lineIndex, const QString& scoreTip);
    // The best lines an analysis looks for (1..MaxLines), as last chosen.
    int LineCount() const;
    QComboBox* LineCountBox() const { return lineCountBox_; }
    // Shown while an analysis of several lines is on the panel.
    BestLinesTable* BestLines() const { return bestLines_; }
    int Lines() const;
    // The text of a line's column (line 0 is the newest).
    QString Cell(int line, int column) const;
    QString Heading(int column) const;
    QTableWidget* Table() const { return table_; }

signals:
    // The player chose another number of best lines; it is remembered already.
    void LineCountChosen(int lines);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Retranslate();
    void ShowCaption();

    QLabel* caption_ = nullptr;
    QLabel* lineCountLabel_ = nullptr;
    QComboBox* lineCountBox_ = nullptr;
    BestLinesTable* bestLines_ = nullptr;
    QTableWidget* table_ = nullptr;
    // What the caption says, to be said anew in another language.
    bool analysed_ = false;
    QString afterMove_;
    bool noMove_ = false;
};

}  // namespace korvel

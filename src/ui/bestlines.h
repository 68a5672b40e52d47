// The analysis's best lines side by side, best first: one row a line, with
// its rank, depth, score and moves. Each root move has one row, replaced
// when a newer report of it comes; a deeper iteration's lines go above the
// shallower ones they replace, so that while an iteration's lines arrive one
// by one no move shows twice and the rows never number more than asked for.
#pragma once

#include <QString>
#include <QTableWidget>
#include <vector>

#include "notation/report.h"

namespace korvel {

class BestLinesTable : public QTableWidget {
    Q_OBJECT
public:
    explicit BestLinesTable(QWidget* parent = nullptr);

    // How many rows it keeps (1..MaxLines), and so how high it is.
    void SetLineCount(int lines);
    int LineCount() const { return lineCount_; }
    // A report row of the analysis's lineIndex-th line (0 the best), its
    // moves as the windows write them; scoreTip, when not empty, says the
    // score in full (a verdict of the endgame tables).
    void ShowLine(const ReportRow& row, int lineIndex, const QString& scoreTip);
    void Clear();
    // The text of a row's column: rank, depth, score, line.
    QString Cell(int row, int column) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Shown {
        int Depth = 0;
        int LineIndex = 0;
        QString FirstMove;
        ReportRow Row;
        QString ScoreTip;
    };
    void Retranslate();
    void Redraw();
    void FitHeight();

    int lineCount_ = 1;
    // Best first, at most lineCount_.
    std::vector<Shown> shown_;
};

}  // namespace korvel

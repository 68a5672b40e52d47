// The search's progress ("Расчёт" in Russian), newest line on top: depth,
// time, positions, speed, score and the best line, which wraps in the width
// the panel has so that it is read whole. The main window keeps it in a
// dock beside the board.
#pragma once

#include <QWidget>

#include "text/report.h"

class QTableWidget;

namespace korvel {

class AnalysisPanel : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisPanel(QWidget* parent = nullptr);

    // No lines, as before every search.
    void Clear();
    // Puts a report line on top: the texts of text/report.h but for the
    // best line, which comes as the windows write moves (game/movelist.h).
    // A score in hundredths of a man is shown as the windows show scores
    // (ui/verdicttext.h); any other score text as it is.
    void AddReportRow(const ReportRow& row);
    int Lines() const;
    // The text of a line's column (line 0 is the newest).
    QString Cell(int line, int column) const;
    QString Heading(int column) const;
    QTableWidget* Table() const { return table_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Retranslate();

    QTableWidget* table_ = nullptr;
};

}  // namespace korvel

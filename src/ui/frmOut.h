// The Output window: the search's progress as a table, newest line on top.
//
// Row 0 of the grid is its fixed header; the grid's row count includes it, so
// a reset grid has two rows: the header and one empty line, which every
// report pushes down until it rests at the bottom.
#pragma once

#include <QWidget>

#include "text/report.h"

class QTableWidget;

namespace korvel {

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    // Header and one empty line, as before every search.
    void ResetGrid();
    // Inserts a report line at the top, below the header.
    void AddReportRow(const ReportRow& row);

    QTableWidget* StringGrid1 = nullptr;

private:
    void FormCreate();
    void SetCell(int column, int row, const QString& text);
};

extern TForm2* Form2;

}  // namespace korvel

// The Output window ("Расчёт" in Russian): the search's progress as a
// table, newest line on top.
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
    // Shows the window; the first time at the place it had in the last run,
    // or else beside the main window where the screen has room, never over
    // the board (given in global coordinates).
    void ShowBeside(const QWidget* main, const QRect& board);
    // Remembers the window's place and size for the next run.
    void SaveGeometry() const;

    QTableWidget* StringGrid1 = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void RetranslateUi();
    void FormCreate();
    void SetCell(int column, int row, const QString& text);

    bool placed_ = false;
};

extern TForm2* Form2;

}  // namespace korvel

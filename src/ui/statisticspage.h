// The Statistics page of the Training window: the games finished against
// each of the computer's levels, the rating they come to on the levels'
// measured ladder and the level to play next; resettable.
#pragma once

#include <QWidget>

#include "game/progress.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace korvel {

class StatisticsPage : public QWidget {
    Q_OBJECT
public:
    explicit StatisticsPage(QWidget* parent = nullptr);

    QTableWidget* Table() const { return table_; }
    QLabel* EstimateLabel() const { return estimate_; }
    QPushButton* ResetButton() const { return reset_; }
    // Reads the record anew from the settings and shows it.
    void Refresh();
    // Forgets the record, without asking.
    void Reset();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Retranslate();

    QTableWidget* table_ = nullptr;
    QLabel* estimate_ = nullptr;
    QPushButton* reset_ = nullptr;
    LevelProgress progress_;
};

}  // namespace korvel

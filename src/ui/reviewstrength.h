// How hard Analyse game searches each position: a dialog to choose a time per
// position or a depth, and the choice remembered between runs.
#pragma once

#include <QDialog>

#include "game/flow.h"

class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;

namespace korvel {

// The strength last chosen; a second per position at first.
ReviewStrength SavedReviewStrength();
void SaveReviewStrength(const ReviewStrength& strength);

class ReviewStrengthDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReviewStrengthDialog(QWidget* parent = nullptr);

    void Show(const ReviewStrength& strength);
    ReviewStrength Chosen() const;

private:
    QRadioButton* byTime_ = nullptr;
    QRadioButton* byDepth_ = nullptr;
    QDoubleSpinBox* seconds_ = nullptr;
    QSpinBox* depth_ = nullptr;
};

}  // namespace korvel

#include "ui/reviewstrength.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

constexpr const char* TimeKey = "review/timeMs";
constexpr const char* DepthKey = "review/depth";
constexpr int LongestMs = 600'000;
constexpr int DeepestDepth = 40;

}  // namespace

ReviewStrength SavedReviewStrength() {
    const QSettings settings;
    ReviewStrength strength;
    strength.TimeMs = std::clamp(settings.value(TimeKey, DefaultReviewTimeMs).toInt(), 100, LongestMs);
    strength.Depth = std::clamp(settings.value(DepthKey, 0).toInt(), 0, DeepestDepth);
    return strength;
}

void SaveReviewStrength(const ReviewStrength& strength) {
    QSettings settings;
    settings.setValue(TimeKey, strength.TimeMs);
    settings.setValue(DepthKey, strength.Depth);
}

ReviewStrengthDialog::ReviewStrengthDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("ReviewStrengthDialog");
    setWindowTitle(tr("Сила анализа партии"));
    auto* grid = new QGridLayout;
    byTime_ = new QRadioButton(tr("Время на позицию, с:"), this);
    byTime_->setObjectName("ReviewByTime");
    byDepth_ = new QRadioButton(tr("Глубина, полуходов:"), this);
    byDepth_->setObjectName("ReviewByDepth");
    seconds_ = new QDoubleSpinBox(this);
    seconds_->setObjectName("ReviewSeconds");
    seconds_->setRange(0.1, LongestMs / 1000.0);
    seconds_->setDecimals(1);
    seconds_->setSingleStep(0.5);
    depth_ = new QSpinBox(this);
    depth_->setObjectName("ReviewDepth");
    depth_->setRange(1, DeepestDepth);
    grid->addWidget(byTime_, 0, 0);
    grid->addWidget(seconds_, 0, 1);
    grid->addWidget(byDepth_, 1, 0);
    grid->addWidget(depth_, 1, 1);
    connect(byTime_, &QRadioButton::toggled, seconds_, &QWidget::setEnabled);
    connect(byDepth_, &QRadioButton::toggled, depth_, &QWidget::setEnabled);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addWidget(buttons);
    Show(ReviewStrength{});
}

void ReviewStrengthDialog::Show(const ReviewStrength& strength) {
    const bool byDepth = strength.Depth > 0;
    byTime_->setChecked(!byDepth);
    byDepth_->setChecked(byDepth);
    seconds_->setEnabled(!byDepth);
    depth_->setEnabled(byDepth);
    seconds_->setValue(strength.TimeMs / 1000.0);
    depth_->setValue(byDepth ? strength.Depth : 12);
}

ReviewStrength ReviewStrengthDialog::Chosen() const {
    ReviewStrength strength;
    strength.TimeMs = static_cast<std::int32_t>(std::lround(seconds_->value() * 1000));
    strength.Depth = byDepth_->isChecked() ? depth_->value() : 0;
    return strength;
}

}  // namespace korvel

#include "ui/clockview.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/platform.h"

namespace korvel {

namespace {

constexpr int TimePixels = 26;

}  // namespace

ClockView::ClockView(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    side_ = new QLabel(this);
    side_->setAlignment(Qt::AlignCenter);
    time_ = new QLabel(QStringLiteral("00:00:00"), this);
    time_->setAlignment(Qt::AlignCenter);
    time_->setFont(PlatformFont("Microsoft Sans Serif", TimePixels, true));
    time_->setMinimumWidth(40);
    time_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    material_ = new QLabel(this);
    material_->setObjectName("Material");
    material_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(0);
    layout->addWidget(side_);
    layout->addWidget(time_);
    layout->addWidget(material_);
}

void ClockView::SetSide(const QString& side) { side_->setText(side); }

QString ClockView::Side() const { return side_->text(); }

QString ClockView::Time() const { return time_->text(); }

void ClockView::SetMaterial(const QString& material) { material_->setText(material); }

QString ClockView::Material() const { return material_->text(); }

void ClockView::SetTime(const QString& time) {
    time_->setText(time);
    FitTime();
}

void ClockView::SetRunning(bool running) {
    running_ = running;
    // The running clock stands out: bold side, highlighted panel.
    QFont font = side_->font();
    font.setBold(running);
    side_->setFont(font);
    setBackgroundRole(running ? QPalette::Highlight : QPalette::Window);
    setForegroundRole(running ? QPalette::HighlightedText : QPalette::WindowText);
    side_->setForegroundRole(foregroundRole());
    time_->setForegroundRole(foregroundRole());
    material_->setForegroundRole(foregroundRole());
}

void ClockView::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    FitTime();
}

void ClockView::FitTime() {
    QFont font = time_->font();
    font.setPixelSize(TimePixels);
    const int room = time_->contentsRect().width() - 2;
    const int wide = QFontMetrics(font).horizontalAdvance(time_->text());
    if (wide > room && room > 0) font.setPixelSize(std::max(8, TimePixels * room / wide));
    time_->setFont(font);
}

}  // namespace korvel

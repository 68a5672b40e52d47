#include "ui/aboutdialog.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvel {

namespace {

// The font scaled by factor, whether it is given in points or in pixels.
QFont Scaled(QFont font, double factor) {
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else
        font.setPixelSize(static_cast<int>(font.pixelSize() * factor + 0.5));
    return font;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("AboutDialog");
    title_ = new QLabel(ProgramTitle, this);
    title_->setObjectName("title");
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    subtitle_ = new QLabel(this);
    subtitle_->setObjectName("subtitle");
    subtitle_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons_->setObjectName("buttons");
    buttons_->setCenterButtons(true);
    OkButton()->setDefault(true);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(subtitle_);
    layout->addStretch();
    layout->addWidget(buttons_);
    SizeFonts();
    RetranslateUi();
}

QPushButton* AboutDialog::OkButton() const { return buttons_->button(QDialogButtonBox::Ok); }

void AboutDialog::SizeFonts() {
    QFont title = Scaled(font(), 2.0);
    title.setBold(true);
    title_->setFont(title);
    subtitle_->setFont(Scaled(font(), 1.5));
}

void AboutDialog::RetranslateUi() {
    setWindowTitle(tr("О программе"));
    subtitle_->setText(tr("Русские шашки: игра и анализ"));
    OkButton()->setText(tr("OK"));
}

void AboutDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    if (event->type() == QEvent::FontChange) SizeFonts();
    QDialog::changeEvent(event);
}

void AboutDialog::showEvent(QShowEvent* event) {
    title_->setText(ProgramTitle);
    QDialog::showEvent(event);
}

}  // namespace korvel

#include "ui/aboutdialog.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include "ui/platform.h"

namespace korvel {

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("Form3");
    setFont(PlatformFont("Tahoma", 11));
    setFixedSize(393, 104);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(8, 8, 377, 33);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setFont(PlatformFont("Microsoft Sans Serif", 24, true));

    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(8, 40, 377, 24);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2->setFont(PlatformFont("Microsoft Sans Serif", 19));

    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(156, 72, 81, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    RetranslateUi();
}

void TForm3::RetranslateUi() {
    setWindowTitle(tr("О программе"));
    Label2->setText(tr("Русские шашки: игра и анализ"));
    BitBtn1->setText(tr("OK"));
}

void TForm3::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    QDialog::changeEvent(event);
}

void TForm3::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TForm3::FormShow() { Label1->setText(ProgramTitle); }

}  // namespace korvel

// The About box.
#pragma once

#include <QDialog>

#include "ui/version.h"

class QLabel;
class QPushButton;

namespace korvel {

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* BitBtn1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void RetranslateUi();
    void FormShow();
};

extern TForm3* Form3;

}  // namespace korvel

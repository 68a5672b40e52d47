// The About box: the program's title and what it is, in the font of the
// windows, larger.
#pragma once

#include <QDialog>

#include "ui/version.h"

class QDialogButtonBox;
class QLabel;
class QPushButton;

namespace korvel {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    QLabel* TitleLabel() const { return title_; }
    QLabel* SubtitleLabel() const { return subtitle_; }
    QPushButton* OkButton() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void RetranslateUi();
    // The title's and the subtitle's fonts, from the dialog's own.
    void SizeFonts();

    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

}  // namespace korvel

// The small layer between the windows and Qt: modal boxes,
// beep, fonts and the error box for file errors.
//
// A file error is raised as IoError where it happens and caught by the event
// handler that was running (RunHandler), which stops there and shows the
// error's text in a box titled with the application's title.
#pragma once

#include <QFont>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QString>
#include <string>

#include "text/record.h"
#include "ui/version.h"

class QTimer;
class QObject;
class QWidget;

namespace korvel {

// A modal box with the one button OK.
void ShowMessage(const QString& text);
void ShowErrorBox(const QString& text);
// A modal question with Yes and No; Yes is the default. Escape or closing
// the box answers No.
QMessageBox::StandardButton AskQuestion(const QString& text);
// The same with Cancel beside them, for a question with two ways to go on.
QMessageBox::StandardButton AskQuestionOrCancel(const QString& text);
void Beep();
// How many beeps were sounded in this run (a beep cannot be heard by a test).
int SoundedBeeps();

// The font of the family at the given character height in pixels, or the
// nearest installed family when this one is missing.
QFont PlatformFont(const QString& family, int pixelHeight, bool bold = false);

// A named timer of the window; running or stopped as asked.
QTimer* CreateTimer(QObject* parent, const char* name, int intervalMs, bool running);

// Loads a bitmap whose bottom-left pixel's colour is to be drawn transparent.
// On failure returns a null pixmap and describes the fault in error.
QPixmap LoadTransparentBitmap(const QString& path, QString& error);
// Loads a bitmap drawn as it is.
QPixmap LoadBitmap(const QString& path, QString& error);

// An image component: shows a picture at its top-left corner (transparent
// where the picture is), carries a tag, and reports clicks and mouse
// movement over its whole area.
class TImage : public QLabel {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent, const QString& name, int left, int top, int width,
                    int height);

    int Tag = 0;

signals:
    void Click(TImage* image);
    void DoubleClick(TImage* image);
    void MouseMove(TImage* image);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

// Runs the body of an event handler; a file error ends the body there and
// is shown in the error box.
template <class Body>
void RunHandler(Body&& body) {
    try {
        body();
    } catch (const IoError& error) {
        ShowErrorBox(QString::fromStdString(error.what()));
    }
}

}  // namespace korvel

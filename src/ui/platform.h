// The small layer between the windows and Qt: modal boxes,
// beep, fonts and the error box for file errors.
//
// A file error is raised as IoError where it happens and caught by the event
// handler that was running (RunHandler), which stops there and shows the
// error's text in a box titled with the application's title.
#pragma once

#include <QFont>
#include <QMessageBox>
#include <QString>
#include <string>

#include "files/record.h"
#include "ui/version.h"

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

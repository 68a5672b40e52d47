#include "ui/platform.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMessageBox>
#include <QRegularExpression>
#include <cstdio>

namespace korvel {

namespace {

// Families of the program's look and what stands in for them on machines
// that lack them.
// The stretch narrows DejaVu Sans to about the advance of the fonts it
// stands in for, so that captions fit the controls they were made for.
struct FontStandIn {
    const char* family;
    const char* standIn;
    int stretch;
};

constexpr FontStandIn FontStandIns[] = {
    {"Tahoma", "DejaVu Sans", 87},
    {"Microsoft Sans Serif", "DejaVu Sans", 87},
    {"Lucida Console", "DejaVu Sans Mono", 100},
};

// The text a box shows: a path (a word with a slash, or all that stands in
// «» or double quotes around one) is kept on one line, a word joiner between each two of its
// characters, since the line breaker would otherwise break it after any
// slash or dash. The text as written stays the box's "plainText".
void SetBoxText(QMessageBox& box, const QString& text) {
    static const QRegularExpression pathLike(
        QStringLiteral("«[^»\\n]*»|\"[^\"\\n]*/[^\"\\n]*\"|[^\\s«»\"]*/[^\\s«»\"]*"));
    QString shown;
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = pathLike.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        shown += text.mid(at, match.capturedStart() - at);
        const QString piece = match.captured();
        if (!piece.contains(QLatin1Char('/'))) {
            shown += piece;
        } else {
            for (qsizetype k = 0; k < piece.size(); ++k) {
                if (k > 0) shown += QChar(0x2060);
                shown += piece[k] == QLatin1Char(' ') ? QChar(QChar::Nbsp) : piece[k];
            }
        }
        at = match.capturedEnd();
    }
    shown += text.mid(at);
    box.setTextFormat(Qt::PlainText);
    box.setText(shown);
    box.setProperty("plainText", text);
}

void ShowBox(QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QString::fromLatin1(ApplicationTitle), QString(), QMessageBox::Ok,
                    QApplication::activeWindow());
    SetBoxText(box, text);
    box.exec();
}

}  // namespace

void ShowMessage(const QString& text) { ShowBox(QMessageBox::NoIcon, text); }

namespace {

QMessageBox::StandardButton Ask(const QString& text, QMessageBox::StandardButtons answers) {
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(ApplicationTitle), QString(), answers,
                    QApplication::activeWindow());
    SetBoxText(box, text);
    box.setDefaultButton(QMessageBox::Yes);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

QMessageBox::StandardButton AskQuestion(const QString& text) { return Ask(text, QMessageBox::Yes | QMessageBox::No); }

QMessageBox::StandardButton AskQuestionOrCancel(const QString& text) {
    return Ask(text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

void ShowErrorBox(const QString& text) {
    // Also on the terminal, where a box nobody sees (no display, a program
    // started by a script) still leaves a trace.
    std::fprintf(stderr, "korvel: %s\n", text.toLocal8Bit().constData());
    ShowBox(QMessageBox::Critical, text);
}

namespace {
int BeepsSounded = 0;
}  // namespace

void Beep() {
    ++BeepsSounded;
    QApplication::beep();
}

int SoundedBeeps() { return BeepsSounded; }

QFont PlatformFont(const QString& family, int pixelHeight, bool bold) {
    QFont font(family);
    if (!QFontDatabase::hasFamily(family)) {
        for (const FontStandIn& standIn : FontStandIns)
            if (family == QLatin1String(standIn.family)) {
                font.setFamily(QString::fromLatin1(standIn.standIn));
                font.setStretch(standIn.stretch);
            }
    }
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

}  // namespace korvel

#include "ui/platform.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>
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

QMessageBox::StandardButton AskQuestion(const QString& text) {
    return Ask(text, QMessageBox::Yes | QMessageBox::No);
}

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

QTimer* CreateTimer(QObject* parent, const char* name, int intervalMs, bool running) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(intervalMs);
    if (running) timer->start();
    return timer;
}

QPixmap LoadBitmap(const QString& path, QString& error) {
    if (!QFileInfo::exists(path)) {
        error = QCoreApplication::translate("Platform", "Не удалось открыть файл «%1»: файл не найден")
                    .arg(path);
        return {};
    }
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        error = QCoreApplication::translate("Platform", "Картинка «%1» повреждена (%2)")
                    .arg(path, reader.errorString());
        return {};
    }
    error.clear();
    return QPixmap::fromImage(image);
}

QPixmap LoadTransparentBitmap(const QString& path, QString& error) {
    QPixmap pixmap = LoadBitmap(path, error);
    if (pixmap.isNull()) return pixmap;
    const QImage image = pixmap.toImage();
    const QColor key = image.pixelColor(0, image.height() - 1);
    pixmap.setMask(pixmap.createMaskFromColor(key, Qt::MaskInColor));
    return pixmap;
}

TImage::TImage(QWidget* parent, const QString& name, int left, int top, int width, int height)
    : QLabel(parent) {
    setObjectName(name);
    setGeometry(left, top, width, height);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMouseTracking(true);
}

void TImage::mousePressEvent(QMouseEvent* event) {
    // Accepted, so that the release comes back to this image.
    if (event->button() == Qt::LeftButton) pressed_ = true;
    event->accept();
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a press and a release on the same image, as with a button.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) emit Click(this);
}

void TImage::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double-click is no new click: the player meant
    // one square once, not a selection followed by a move to it. Whoever
    // wants it anyway (setting up a position) hears of it apart.
    event->accept();
    if (event->button() == Qt::LeftButton) emit DoubleClick(this);
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    emit MouseMove(this);
}

}  // namespace korvel

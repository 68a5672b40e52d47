#include "ui/language.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

namespace korvel {

namespace {

constexpr const char* LanguageKey = "language";

QString& Current() {
    static QString code = QStringLiteral("ru");
    return code;
}

// The translators in force; installed once, loaded anew on a change.
QTranslator& ProgramTranslator() {
    static QTranslator translator;
    return translator;
}

QTranslator& QtTranslator() {
    static QTranslator translator;
    return translator;
}

}  // namespace

QStringList AvailableLanguages() { return {QStringLiteral("ru"), QStringLiteral("en")}; }

QString LanguageName(const QString& code) {
    return code == QLatin1String("ru") ? QString::fromUtf8("Русский") : QStringLiteral("English");
}

QString SystemLanguage() {
    return QLocale::system().name().startsWith(QLatin1String("ru")) ? QStringLiteral("ru") : QStringLiteral("en");
}

QString PreferredLanguage() {
    const QString chosen = QSettings().value(LanguageKey).toString();
    return AvailableLanguages().contains(chosen) ? chosen : SystemLanguage();
}

QString CurrentLanguage() { return Current(); }

void InstallLanguage(const QString& code) {
    const QString language = code == QLatin1String("ru") ? code : QStringLiteral("en");
    QCoreApplication::removeTranslator(&ProgramTranslator());
    QCoreApplication::removeTranslator(&QtTranslator());
    // Russian is the language the texts are written in; its translation
    // holds only the forms that a text with a count takes in Russian.
    if (ProgramTranslator().load(QStringLiteral(":/i18n/korvel_") + language))
        QCoreApplication::installTranslator(&ProgramTranslator());
    if (QtTranslator().load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&QtTranslator());
    Current() = language;
    // Numbers follow the windows' language; the system's own locale where it
    // speaks that language, so that its country's habits stay.
    const QLocale system = QLocale::system();
    const QLocale::Language spoken = language == QLatin1String("ru") ? QLocale::Russian : QLocale::English;
    QLocale::setDefault(system.language() == spoken ? system : QLocale(spoken));
    // The windows retranslate now, not whenever the event loop gets round
    // to the news.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

void ChooseLanguage(const QString& code) {
    InstallLanguage(code);
    QSettings().setValue(LanguageKey, CurrentLanguage());
}

}  // namespace korvel

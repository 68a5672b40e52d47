#include "ui/commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include "ui/language.h"

namespace korvel {

namespace {

QString Translate(const char* text) { return QCoreApplication::translate("CommandLine", text); }

// The program ends with this status after a mistake on the command line,
// as korvel-engine does.
constexpr int ExitUsage = 2;

CommandLine EndWith(int status, const QString& text, bool toStandardError) {
    CommandLine line;
    line.exitCode = status;
    line.text = text.endsWith('\n') ? text : text + '\n';
    line.toStandardError = toStandardError;
    return line;
}

CommandLine Mistake(const QString& what) {
    return EndWith(ExitUsage, QCoreApplication::applicationName() + QStringLiteral(": ") + what, true);
}

// The options Qt's window system takes for itself (one dash or two) before
// the program reads the rest: those followed by a value, then the others
// (-qmljsdebugger takes its value after "=" only).
constexpr const char* QtWindowOptionsWithValue[] = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet",
};
constexpr const char* QtWindowFlags[] = {"qmljsdebugger", "reverse", "widgetcount", "nograb", "dograb", "sync"};

bool IsQtWindowOption(const QString& name) {
    for (const char* option : QtWindowOptionsWithValue)
        if (name == QLatin1String(option)) return true;
    for (const char* option : QtWindowFlags)
        if (name == QLatin1String(option)) return true;
    return false;
}

}  // namespace

CommandLine ReadCommandLine(const QStringList& arguments, bool final) {
    const QString languageName = QStringLiteral("lang");
    // The language first, so that everything after it speaks it.
    QString language = PreferredLanguage();
    QString askedLanguage;
    {
        QCommandLineParser first;
        first.addOption(QCommandLineOption(languageName, QString(), QStringLiteral("language")));
        (void)first.parse(arguments);  // the mistakes are told below, in the language
        askedLanguage = first.value(languageName);
        if (AvailableLanguages().contains(askedLanguage)) language = askedLanguage;
    }
    InstallLanguage(language);

    QCommandLineParser parser;
    parser.setApplicationDescription(Translate("Korvel: русские шашки против компьютера или вдвоём."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addOption(QCommandLineOption(languageName, Translate("Язык окон: ru или en."), Translate("язык")));
    parser.addPositionalArgument(Translate("партия"),
                                 Translate("Сохранённая партия (.kvg или .pdn), которую открыть при запуске."),
                                 Translate("[партия]"));
    // Before Qt has taken its options, "-platform" is one word, not the
    // letters p, l, a, ..., and the word after it is its value, not a game:
    // so the games are counted before the window system, which needs a
    // display, is started.
    if (!final) {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        for (const char* option : QtWindowOptionsWithValue) {
            QCommandLineOption qtOption(QString::fromLatin1(option), QString(), QStringLiteral("value"));
            qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(qtOption);
        }
    }
    const bool understood = parser.parse(arguments);
    // Qt's own options are not the program's business: --help-all says
    // what --help says.
    if (parser.isSet(help) || parser.optionNames().contains(QStringLiteral("help-all")))
        return EndWith(0, parser.helpText(), false);
    if (parser.isSet(version))
        return EndWith(0, QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion(), false);
    if (!askedLanguage.isNull() && !AvailableLanguages().contains(askedLanguage))
        return Mistake(Translate("--lang принимает ru или en, а не «%1»").arg(askedLanguage));
    const QString oneGame = Translate("можно указать только одну партию");
    if (!final) {
        // What Qt will not take is a mistake already.
        for (const QString& unknown : parser.unknownOptionNames())
            if (!IsQtWindowOption(unknown)) return Mistake(parser.errorText());
        if (parser.positionalArguments().size() > 1) return Mistake(oneGame);
        CommandLine line;
        line.language = language;
        return line;
    }
    CommandLine line;
    line.language = language;
    if (!understood) return Mistake(parser.errorText());
    if (parser.positionalArguments().size() > 1) return Mistake(oneGame);
    if (!parser.positionalArguments().isEmpty()) line.gameFile = parser.positionalArguments().constFirst();
    return line;
}

}  // namespace korvel

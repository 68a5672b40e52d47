// The program entry: reads the command line, puts the language in force,
// builds the four windows, runs the message loop and takes everything down
// again, the main window saving the game on its way.
#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

#include "search/hash.h"
#include "text/book.h"
#include "text/record.h"
#include "ui/frmMain.h"
#include "ui/language.h"
#include "ui/platform.h"

int main(int argc, char* argv[]) {
    using namespace korvel;

    QApplication application(argc, argv);
    // Settings in ~/.config/korvel, games in ~/.local/share/korvel/korvel.
    QApplication::setOrganizationName(QStringLiteral("korvel"));
    QApplication::setApplicationName(QStringLiteral("korvel"));
    QApplication::setApplicationVersion(QStringLiteral(KORVEL_VERSION));
    // Wayland desktops match a window to its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.korvel.Korvel"));
    // The program ends by its own shutdown, not when a window happens to be
    // the last one left open.
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Korvel: Russian draughts against the computer."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption languageOption(QStringLiteral("lang"),
                                            QStringLiteral("Language of the windows: ru or en."),
                                            QStringLiteral("language"));
    parser.addOption(languageOption);
    parser.addPositionalArgument(QStringLiteral("game"),
                                 QStringLiteral("A saved game (.kvg or .pdn) to open at start."),
                                 QStringLiteral("[game]"));
    parser.process(application);
    QString language = PreferredLanguage();
    if (parser.isSet(languageOption)) {
        language = parser.value(languageOption);
        if (!AvailableLanguages().contains(language)) {
            std::fprintf(stderr, "korvel: --lang takes ru or en, not \"%s\"\n", qPrintable(language));
            return 2;
        }
    }
    if (parser.positionalArguments().size() > 1) {
        std::fprintf(stderr, "korvel: give at most one game file\n");
        return 2;
    }
    InstallLanguage(language);

    CreateWindows();
    if (!parser.positionalArguments().isEmpty())
        Form1->SetStartupFile(parser.positionalArguments().constFirst());
    QObject::connect(Form1, &TForm1::ProgramEnded, &application, [] { QCoreApplication::exit(0); });
    Form1->show();
    application.exec();

    // The game is saved before the record and the tables are released.
    DestroyWindows();

    SharedHashTable().Free();
    Game.clear();
    StartPosition.clear();
    for (std::string& line : Book) line.clear();
    return 0;
}

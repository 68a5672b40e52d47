// The program entry: reads the command line, puts the language in force,
// builds the windows, runs the message loop and takes everything down
// again, the main window saving the game on its way.
#include <QApplication>
#include <QCoreApplication>
#include <cstdio>

#include "files/book.h"
#include "files/record.h"
#include "game/tableverdict.h"
#include "search/hash.h"
#include "ui/commandline.h"
#include "ui/language.h"
#include "ui/mainwindow.h"
#include "ui/platform.h"
#include "ui/version.h"

namespace {

// Prints what the command line answered; true when the program ends here.
bool Answered(const korvel::CommandLine& line) {
    if (!line.exitCode) return false;
    const QByteArray text = line.text.toLocal8Bit();
    std::fputs(text.constData(), line.toStandardError ? stderr : stdout);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace korvel;

    // Settings in ~/.config/korvel, games in ~/.local/share/korvel/korvel.
    QCoreApplication::setOrganizationName(QStringLiteral("korvel"));
    QCoreApplication::setApplicationName(QStringLiteral("korvel"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));

    // The help and the version need no display: they are answered before
    // the window system is asked for one.
    {
        const QCoreApplication terminal(argc, argv);
        const CommandLine line = ReadCommandLine(QCoreApplication::arguments(), false);
        if (Answered(line)) return *line.exitCode;
    }

    QApplication application(argc, argv);
    // Wayland desktops match a window to its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.korvel.Korvel"));
    // The program ends by its own shutdown, not when a window happens to be
    // the last one left open.
    QApplication::setQuitOnLastWindowClosed(false);

    const CommandLine request = ReadCommandLine(QCoreApplication::arguments(), true);
    if (Answered(request)) return *request.exitCode;

    CreateWindows();
    // The searches of the game probe the endgame tables found.
    TheMainWindow->Flow().LoadTables(ProgramTableFolders(TheMainWindow->Flow().Folders().Data));
    if (!request.gameFile.isEmpty()) TheMainWindow->SetStartupFile(request.gameFile);
    QObject::connect(TheMainWindow, &MainWindow::ProgramEnded, &application, [] { QCoreApplication::exit(0); });
    TheMainWindow->show();
    application.exec();

    // The game is saved before the record and the tables are released.
    DestroyWindows();

    SharedHashTable().Free();
    return 0;
}

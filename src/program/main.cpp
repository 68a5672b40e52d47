// The program entry: builds the four windows, runs the message loop and
// takes everything down again, the main window saving the game on its way.
#include <QApplication>

#include "search/hash.h"
#include "text/book.h"
#include "text/record.h"
#include "ui/frmAbout.h"
#include "ui/frmMain.h"
#include "ui/frmNew.h"
#include "ui/frmOut.h"
#include "ui/platform.h"

int main(int argc, char* argv[]) {
    using namespace korvel;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    // Wayland desktops match a window to its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.korvel.Korvel"));
    // The program ends by its own shutdown, not when a window happens to be
    // the last one left open.
    QApplication::setQuitOnLastWindowClosed(false);

    CreateWindows();
    QObject::connect(Form1, &TForm1::ProgramEnded, &application, [] { QCoreApplication::exit(0); });
    Form1->show();
    application.exec();

    // The game is saved before the record and the tables are released.
    DestroyWindows();

    FreeHashTable();
    Game.clear();
    StartPosition.clear();
    for (std::string& line : Book) line.clear();
    return 0;
}

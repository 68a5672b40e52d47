// The program's command line, read before any window exists: --help and
// --version answer in a terminal without a display, in the program's
// language.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace korvel {

struct CommandLine {
    QString language;  // the language the windows speak
    QString gameFile;  // a game to open at start, or empty
    // Set when the program is to end at once with this status, after
    // printing `text` (the help, the version, or what is wrong).
    std::optional<int> exitCode;
    QString text;
    bool toStandardError = false;
};

// Reads the arguments (the program's name first) and puts the language they
// ask for in force, so that the help is given in it. Needs a running core
// application. Before the window system has taken Qt's own options
// (-platform, -style, ...) out of the arguments, pass final = false: then
// only the help, the version and a bad language end the program, and the
// rest waits for the final reading.
CommandLine ReadCommandLine(const QStringList& arguments, bool final);

}  // namespace korvel

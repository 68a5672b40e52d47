// Where the program finds its book and pictures and keeps its games.
//
// Started in a folder that holds the program's data (the opening book or
// the pictures folder), as the build script starts it, the program reads and
// writes there. Started from anywhere else (a desktop menu, a file manager),
// it reads the installed data beside its executable (../share/korvel) and
// keeps the games in the user's own data folder, never in the folder it
// happened to be started from.
#pragma once

#include <QString>
#include <QStringList>

namespace korvel {

struct DataFolders {
    QString data;        // holds fly.dat
    QString gamesRoot;   // its games/ folder receives the saved games
    bool found = true;   // false: no data anywhere; data is the last place looked
    QStringList looked;  // the folders searched, in order
};

DataFolders LocateDataFolders();

}  // namespace korvel

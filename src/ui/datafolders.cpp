#include "ui/datafolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace korvel {

namespace {

// The book marks a data folder; so does the picture folder earlier versions
// installed, for a folder that holds their games but lost its book.
bool HoldsData(const QString& folder) {
    const QDir dir(folder);
    return QFileInfo(dir.filePath("fly.dat")).exists() || QFileInfo(dir.filePath("img")).isDir();
}

QString UserGamesRoot() {
    const QString root = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return root.isEmpty() ? QDir::homePath() : root;
}

}  // namespace

DataFolders LocateDataFolders() {
    DataFolders folders;
    const QString current = QDir::currentPath();
    folders.looked << current;
    if (HoldsData(current)) {
        folders.data = current;
        folders.gamesRoot = current;
        return folders;
    }
    const QString installed =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/korvel"));
    folders.looked << installed;
    folders.data = installed;
    folders.gamesRoot = UserGamesRoot();
    folders.found = HoldsData(installed);
    return folders;
}

}  // namespace korvel

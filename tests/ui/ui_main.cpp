// Window tests run without a display unless one is asked for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "ui/gamefiledialog.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and the user's data go to folders of this test process, never
    // to those of whoever runs the tests nor to another test running beside.
    QTemporaryDir user;
    qputenv("XDG_CONFIG_HOME", (user.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (user.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (user.path() + "/cache").toUtf8());
    qputenv("XDG_STATE_HOME", (user.path() + "/state").toUtf8());
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("korvel-tests"));
    korvel::UseNativeFileDialogs(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

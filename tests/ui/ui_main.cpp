// Window tests run without a display unless one is asked for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "ui/gamefiledialog.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // Settings and the user's folders go to a test location, never to the
    // real ones of whoever runs the tests.
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setApplicationName(QStringLiteral("korvel-tests"));
    korvel::UseNativeFileDialogs(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

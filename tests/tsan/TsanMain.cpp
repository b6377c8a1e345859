// The main of the ThreadSanitizer build: a GUI application on the offscreen platform and a private app home,
// without the window and network set-up of the full test main, which this build does not compile.
#include "support/OrganiserTimeZone.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QTemporaryDir>

int main(int argc, char **argv) {
    orvotest::pinOrganiserTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("ORVO_HOME", home.path().toUtf8());
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

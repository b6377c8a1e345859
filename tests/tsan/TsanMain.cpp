// The main of the ThreadSanitizer build: an application on the offscreen platform and a private app home, as
// the full test main gives, without its network set-up, which this build does not compile. Scanners read only
// the frames a test feeds them, so the multimedia back end never starts threads of its own.
#include "support/OrganiserTimeZone.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char **argv) {
    orvotest::pinOrganiserTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("ORVO_HOME", home.path().toUtf8());
    if (qgetenv("ORVO_CAMERA_FRAMES").isNull()) qputenv("ORVO_CAMERA_FRAMES", "");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

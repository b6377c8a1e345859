// The one main of every test binary: a QApplication on the offscreen platform, a private app home, the
// organiser's time zone whoever starts the binary, and a clean window state at the start of every test.
#include "platform/media/SoundRecorder.h"
#include "platform/net/TrustStore.h"
#include "platform/ui/Window.h"
#include "support/OrganiserTimeZone.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// A window a test left behind (or left to a deferred delete) would be the next test's key window.
class WindowSweeper : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (QPointer<platform::Window> left = qobject_cast<platform::Window *>(widget))
                delete left.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}  // namespace

int main(int argc, char **argv) {
    orvotest::pinOrganiserTimeZone();
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir home;
    QTemporaryDir keychain;
    qputenv("ORVO_HOME", home.path().toUtf8());
    qputenv("ORVO_KEYCHAIN_DIR", keychain.path().toUtf8());
    // No test wakes the multimedia back end: its threads, still running at exit, now and then crash the
    // leak checker. Scanners read only the frames a test shows them (UIDriver::scan), sounds are listed.
    if (qgetenv("ORVO_CAMERA_FRAMES").isNull()) qputenv("ORVO_CAMERA_FRAMES", "");
    QApplication app(argc, argv);
    const platform::media::SoundRecorder silence;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new WindowSweeper);
    // The system's roots take seconds to read under the sanitizers: read once here, not inside the first
    // test's waiting time for its first TLS connection.
    platform::net::trustedRoots();
    return RUN_ALL_TESTS();
}

// The one main of every test binary: a QApplication on the offscreen platform, a private app home, the
// organiser's time zone whoever starts the binary, a clean window state at the start of every test, and
// no waiting message left up without its call at the end of one.
#include "platform/media/SoundRecorder.h"
#include "platform/net/TaskRunner.h"
#include "platform/net/TrustStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "support/EventLoop.h"
#include "support/OrganiserTimeZone.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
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

// A test that ends with a waiting message up whose calls have all ended leaves its screen blocked for good.
// A test that stops while a call is out may leave its wait up: that call still ends it.
class StuckWaitCheck : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            for (const platform::ProgressHUD *hud : top->findChildren<platform::ProgressHUD *>()) {
                if (hud->isVisibleTo(top) && !hud->isFinished() && hud->isWaiting() && !hud->waitsForCall())
                    ADD_FAILURE() << "a waiting message is still up with no call out: \""
                                  << hud->detailsLabel()->text().toStdString() << "\" over a "
                                  << hud->parent()->metaObject()->className();
            }
        }
    }
};

int threadsNamed(const QByteArray &prefix) {
    const QDir tasks(QStringLiteral("/proc/self/task"));
    int count = 0;
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith(prefix)) ++count;
    }
    return count;
}

// Each request has a network manager with a thread of its own. Requests still out when the tests end are
// ended while the application stands, and the binary waits for their threads to end (a manager that goes
// waits 5 s at most for its thread, and a busy machine can outlast that): a thread still closing a TLS
// connection as the binary exits makes Qt build its TLS back end anew, and the leak checker reports it.
// Only the upload engine keeps a manager for good, on a thread of its own.
void endRequestsStillOut() {
    const QObjectList children = qApp->children();
    for (QObject *child : children)
        if (auto *runner = dynamic_cast<platform::net::TaskRunner *>(child)) delete runner;
    orvotest::waitUntil([] { return threadsNamed("QNetworkAccessM") <= threadsNamed("fileupload"); }, 60000);
}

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
    // Listeners hear a test's end last first: the check reads the windows as the test left them, and
    // reports before the result is printed.
    ::testing::TestEventListeners &listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new WindowSweeper);
    listeners.Append(new StuckWaitCheck);
    // The system's roots take seconds to read under the sanitizers: read once here, not inside the first
    // test's waiting time for its first TLS connection.
    platform::net::trustedRoots();
    const int result = RUN_ALL_TESTS();
    endRequestsStillOut();
    return result;
}

#include "platform/system/DisplayAwake.h"

#include "support/EventLoop.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

using platform::system::DisplayAwake;

namespace {

// The desktop's screen-saver service as a test stands it up on a private bus: it hands out a cookie per
// hold and lists what it was asked.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList inhibitedBy;  // the application names of the holds
    QList<uint> released;     // the cookies given back

public Q_SLOTS:
    uint Inhibit(const QString &application, const QString &) {
        inhibitedBy.append(application);
        return uint(40 + inhibitedBy.size());
    }
    void UnInhibit(uint cookie) { released.append(cookie); }
};

// A bus of the tests' own, the session bus of this process from the first use on: made once, since the
// process keeps its session connection.
class PrivateBus : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) return;
        folder = new QTemporaryDir;
        const QString socket = folder->filePath(QStringLiteral("bus"));
        const QString address = QStringLiteral("unix:path=") + socket;
        daemon = new QProcess;
        daemon->start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                      QStringLiteral("--address=") + address});
        if (!orvotest::waitUntil([&] { return QFileInfo::exists(socket); }, 10000)) return;
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        QDBusConnection service = QDBusConnection::connectToBus(address, kServiceConnection);
        saver = new FakeScreenSaver;
        ready = service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")) &&
                service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), saver,
                                       QDBusConnection::ExportAllSlots) &&
                QDBusConnection::sessionBus().isConnected();
    }
    static void TearDownTestSuite() {
        QDBusConnection::disconnectFromBus(kServiceConnection);
        delete saver;
        if (daemon) {
            daemon->kill();
            daemon->waitForFinished();
        }
        delete daemon;
        delete folder;
    }
    void SetUp() override {
        if (!ready) GTEST_SKIP() << "no private bus on this machine";
        saver->inhibitedBy.clear();
        saver->released.clear();
    }
    void TearDown() override { DisplayAwake::setKeepAwake(false); }

    static inline const QString kServiceConnection = QStringLiteral("fake-screen-saver");
    static inline QTemporaryDir *folder = nullptr;
    static inline QProcess *daemon = nullptr;
    static inline FakeScreenSaver *saver = nullptr;
    static inline bool ready = false;
};

TEST_F(PrivateBus, HoldsTheScreenSaverOffAndLetsGoAgain) {
    DisplayAwake::setKeepAwake(true);
    DisplayAwake::setKeepAwake(true);
    EXPECT_TRUE(DisplayAwake::keepsAwake());
    ASSERT_TRUE(orvotest::waitUntil([&] { return !saver->inhibitedBy.isEmpty(); }));
    EXPECT_EQ(saver->inhibitedBy, QStringList{QCoreApplication::applicationName()});
    // Whether the cookie came yet or comes later, the hold is given back.
    DisplayAwake::setKeepAwake(false);
    EXPECT_FALSE(DisplayAwake::keepsAwake());
    ASSERT_TRUE(orvotest::waitUntil([&] { return !saver->released.isEmpty(); }));
    EXPECT_EQ(saver->released, QList<uint>{41});
    EXPECT_EQ(saver->inhibitedBy.size(), 1) << "a repeated switch asks once";
}

// Leaving before the service answered still gives the hold back once the answer comes.
TEST_F(PrivateBus, ASwitchOffBeforeTheAnswerStillReleases) {
    DisplayAwake::setKeepAwake(true);
    DisplayAwake::setKeepAwake(false);
    ASSERT_TRUE(orvotest::waitUntil([&] { return !saver->released.isEmpty(); }));
    EXPECT_EQ(saver->released.size(), 1);
    EXPECT_EQ(saver->released.first(), uint(40 + saver->inhibitedBy.size()));
}

}  // namespace

#include "DisplayAwake_test.moc"

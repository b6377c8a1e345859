/*
 * Tests the shared HLIMClientManager against a fake push server. It checks the login frame and its
 * pretty-printed login text, and that delegate callbacks and notifications arrive on the main
 * thread. It also covers messages that race a sign-out, a delegate destroyed while messages
 * arrive, what each net state does, and how app lifecycle events are forwarded. The manager is a
 * singleton that outlives each test, so the fixture attaches a fresh recording delegate and
 * notification observers in SetUp. TearDown signs out, drains the main thread's queue and detaches
 * the delegate, so no event leaks into the next test.
 */
#include "SignOut.h"
#include "support/ClockFixture.h"
#include "support/EventLoop.h"
#include "support/FakePushServer.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/HLKeyChain.h"
#include "platform/foundation/AppNotifications.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/imclient/PushFrame.h"
#include "push/HLIMClientManager.h"
#include "push/HLLoginHelper.h"
#include "push/HLUdpConfig.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QMutex>
#include <QThread>
#include <thread>

using namespace Qt::StringLiterals;
using orvotest::FakePushServer;
using orvotest::waitUntil;

namespace {

// Stands in for the application delegate: records each callback and the thread it came on.
class RecordingDelegate : public QObject, public HLIMClientCallbackDelegate {
public:
    // Each callback only records its kind and text; recording takes the lock because the test
    // thread reads the list while callbacks may come from other threads.
    void imClientDidOutputLog(const QString &log) override { note(u"log"_s, log); }
    void imClientDidLoginOut() override { note(u"loginOut"_s); }
    void imClientDidTimeout() override { note(u"timeout"_s); }
    void imClientDidOk() override { note(u"ok"_s); }
    void imClientDidReceiveMessage(const QString &message) override { note(u"message"_s, message); }

    // Texts of every recorded callback of this kind, in arrival order; empty if there were none.
    QStringList calls(const QString &kind) {
        QMutexLocker lock(&mutex);
        QStringList found;
        for (const auto &[name, text, onMain] : events)
            if (name == kind) found << text;
        return found;
    }
    // True when there are no events of this kind, since there is nothing to contradict it.
    bool allOnMain(const QString &kind) {
        QMutexLocker lock(&mutex);
        for (const auto &[name, text, onMain] : events)
            if (name == kind && !onMain) return false;
        return true;
    }

    // Public because the net-state table test clears and reads events directly under this lock.
    QMutex mutex;
    // Each entry holds the callback kind, its text, and whether it ran on the application's main
    // thread.
    QList<std::tuple<QString, QString, bool>> events;

private:
    void note(const QString &kind, const QString &text = {}) {
        QMutexLocker lock(&mutex);
        events.append({kind, text, QThread::currentThread() == qApp->thread()});
    }
};

class HLIMClientManagerTest : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        HLUdpConfig::configApp(6, 1);
        // The delegate is attached again before every test, because the singleton keeps whatever
        // was set last.
        manager.setCallbackDelegate(&delegate);
        // Every observer records the notification's name, its object as text, and whether it was
        // posted on the main thread.
        for (const QString &name :
             {HLUserDidUDPLoginSuccessNotification, HLIMClientNetworkEnableNotification,
              HLUserDidExistForReqErrorNotification, HLUserDidUDPExistSuccessNotification,
              HLUserDidUDPExistFailNotification}) {
            platform::NotificationCenter::defaultCenter().addObserver(
                &observer, name, [this, name](const QVariant &object) {
                    posted.append({name, object.toString(), QThread::currentThread() == qApp->thread()});
                });
        }
    }
    void TearDown() override {
        orvotest::signOutAndWait(manager);
        // What the sign-out posted to the main thread is heard here, not by the next test's observers.
        QCoreApplication::processEvents();
        // Detached before the fixture's delegate is destroyed, since the singleton outlives it.
        manager.setCallbackDelegate(nullptr, nullptr);
        ClockFixture::TearDown();
    }

    // Names only, in the order they were posted.
    QStringList postedNames() const {
        QStringList names;
        for (const auto &[name, object, onMain] : posted) names << name;
        return names;
    }

    FakePushServer server;
    // A reference, not a copy: every test drives the same process-wide manager.
    HLIMClientManager &manager = HLIMClientManager::shared();
    RecordingDelegate delegate;
    QObject observer;
    QList<std::tuple<QString, QString, bool>> posted;
};

TEST_F(HLIMClientManagerTest, SignsInWithTheLoginTextUserAgentAndCookieOfTheSignedInUser) {
    manager.loginWithUid(10086, u"im-7f2c"_s);
    ASSERT_TRUE(waitUntil([&] { return !delegate.calls(u"ok"_s).isEmpty(); }));

    // The cookie carries the token given to loginWithUid.
    EXPECT_EQ(server.lastHeader("Cookie"), "session_id=im-7f2c");
    EXPECT_EQ(server.lastHeader("User-Agent"),
              HLLoginHelper::resetReqUseragentWithUid(10086, u"im-7f2c"_s).toUtf8());
    const QJsonObject frame = server.lastLoginFrame();
    EXPECT_EQ(frame.value(u"project"_s).toString(), u"HL_ORVO"_s);
    EXPECT_EQ(frame.value(u"env"_s).toString(), u"release"_s);
    EXPECT_EQ(frame.value(u"uid"_s).toInteger(), 10086);

    const QString text = frame.value(u"body"_s).toString();
    // Pretty-printed JSON puts a newline and four spaces before each key.
    EXPECT_TRUE(text.contains(u"\n    \""_s)) << "the login text is pretty-printed";
    const QJsonObject login = QJsonDocument::fromJson(text.toUtf8()).object();
    // Compared as a JSON number, so a quoted "10086" would fail.
    EXPECT_EQ(login.value(u"uid"_s), QJsonValue(10086)) << "a number, not a text";
    // Relies on gen_uuid returning the same device id each time it is called.
    EXPECT_EQ(login.value(u"deviceid"_s).toString(), HLKeyChain::gen_uuid());
    EXPECT_EQ(login.value(u"token"_s).toString(), u"im-7f2c"_s);
    EXPECT_EQ(login.value(u"push"_s).toObject(), QJsonObject({{u"type"_s, u"apns"_s}}));
    EXPECT_EQ(login.value(u"projectid"_s).toString(), u"28"_s);
}

TEST_F(HLIMClientManagerTest, ASavedRemoteNotificationTokenGoesIntoThePushObject) {
    auto &defaults = platform::UserDefaults::standard();
    defaults.setValue(u"HLUserDefaultsKeyOfRemoteNotiToken"_s, u"apns-9c"_s);
    const QJsonObject login =
        QJsonDocument::fromJson(HLIMClientManager::loginText(1, u"t"_s).toUtf8()).object();
    // Removed right after the text is built, so the saved token cannot reach later tests.
    defaults.remove(u"HLUserDefaultsKeyOfRemoteNotiToken"_s);
    // With a saved token the push object carries it beside the type.
    EXPECT_EQ(login.value(u"push"_s).toObject(),
              QJsonObject({{u"token"_s, u"apns-9c"_s}, {u"type"_s, u"apns"_s}}));
}

TEST_F(HLIMClientManagerTest, TheChannelBeingUpReachesTheDelegateOnTheMainThreadThenTheNotifications) {
    manager.loginWithUid(1, u"t"_s);
    // The two notifications are the last thing a successful sign-in produces, so waiting for them
    // covers the callback too.
    ASSERT_TRUE(waitUntil([&] { return posted.size() == 2; }));
    EXPECT_EQ(delegate.calls(u"ok"_s).size(), 1);
    EXPECT_TRUE(delegate.allOnMain(u"ok"_s));
    EXPECT_EQ(postedNames(),
              QStringList({HLUserDidUDPLoginSuccessNotification, HLIMClientNetworkEnableNotification}));
    // The log line ends in the net state that was reported, 0 here.
    EXPECT_TRUE(delegate.calls(u"log"_s).contains(u"😃😃😃😃😃😃😃😃😃😃😃😃登录回调=0"_s));
}

TEST_F(HLIMClientManagerTest, PushedMessagesAndLogLinesReachTheDelegateOnTheMainThread) {
    manager.loginWithUid(1, u"t"_s);
    ASSERT_TRUE(waitUntil([&] { return !delegate.calls(u"ok"_s).isEmpty(); }));
    server.push(u"{\"code\":1}"_s);
    ASSERT_TRUE(waitUntil([&] { return !delegate.calls(u"message"_s).isEmpty(); }));
    // The pushed text reaches the delegate unchanged.
    EXPECT_EQ(delegate.calls(u"message"_s), QStringList({u"{\"code\":1}"_s}));
    EXPECT_TRUE(delegate.allOnMain(u"message"_s));
    EXPECT_TRUE(delegate.allOnMain(u"log"_s));
}

TEST_F(HLIMClientManagerTest, AMessageStillOnItsWayWhenTheUserSignsOutReachesNobody) {
    // The manager seen through the interface the push client calls, so the test can act as the
    // push thread.
    IMClientDelegate &client = manager;
    manager.loginWithUid(1, u"t"_s);
    // Called from another thread and joined, so the message is queued for the main thread but not
    // yet delivered.
    std::thread([&] { client.onMessage(u"before the sign-out"_s); }).join();  // queued for the main thread
    manager.logout();
    std::thread([&] { client.onMessage(u"after the sign-out"_s); }).join();
    // Delivers whatever was queued: neither message may reach the delegate once the user has
    // signed out.
    QCoreApplication::processEvents();
    EXPECT_TRUE(delegate.calls(u"message"_s).isEmpty());

    // After a new sign-in, only messages that arrive after it are delivered.
    manager.loginWithUid(1, u"t"_s);
    std::thread([&] { client.onMessage(u"next sign-in"_s); }).join();
    QCoreApplication::processEvents();
    EXPECT_EQ(delegate.calls(u"message"_s), QStringList({u"next sign-in"_s}));
    manager.logout();
}

// Run under the sanitizers: the delegate dies on the main thread while the push thread keeps delivering.
TEST_F(HLIMClientManagerTest, TheDelegateCanGoWhileMessagesArrive) {
    // On the heap so the test can destroy it while deliveries are still in flight.
    auto *dying = new RecordingDelegate;
    manager.setCallbackDelegate(dying);
    manager.loginWithUid(1, u"t"_s);
    ASSERT_TRUE(waitUntil([&] { return !dying->calls(u"ok"_s).isEmpty(); }));
    // Two hundred pushes keep messages on their way when the delegate is deleted.
    for (int i = 0; i < 200; ++i) server.push(u"{\"code\":1,\"n\":%1}"_s.arg(i));
    ASSERT_TRUE(waitUntil([&] { return !dying->calls(u"message"_s).isEmpty(); }));
    delete dying;  // no clearing first: its going is enough
    for (int i = 0; i < 200; ++i) server.push(u"{\"code\":1,\"n\":%1}"_s.arg(i));
    server.push(u"last"_s);
    // Attaching a new delegate after the deletion; receiving "last" shows delivery carried on.
    manager.setCallbackDelegate(&delegate);
    ASSERT_TRUE(waitUntil([&] { return delegate.calls(u"message"_s).contains(u"last"_s); }));
    manager.logout();
}

TEST_F(HLIMClientManagerTest, TheAccountLoggedOutElsewhereReachesTheDelegateHook) {
    manager.loginWithUid(1, u"t"_s);
    ASSERT_TRUE(waitUntil([&] { return !delegate.calls(u"ok"_s).isEmpty(); }));
    // The server says the account was logged out elsewhere: the delegate hears of it on the main
    // thread, followed by the exit-success notification.
    server.logOutAccount();
    ASSERT_TRUE(waitUntil([&] { return !delegate.calls(u"loginOut"_s).isEmpty(); }));
    EXPECT_TRUE(delegate.allOnMain(u"loginOut"_s));
    ASSERT_TRUE(waitUntil([&] { return postedNames().contains(HLUserDidUDPExistSuccessNotification); }));
}

TEST_F(HLIMClientManagerTest, TheEndOfASignOutAskedForHereSignsNobodyOut) {
    manager.loginWithUid(1, u"t"_s);
    ASSERT_TRUE(waitUntil([&] { return !delegate.calls(u"ok"_s).isEmpty(); }));
    // Signed out and in again before the push thread's report of the sign-out reaches the main thread.
    manager.logout();
    manager.loginWithUid(2, u"t2"_s);
    // Two ok calls: one for each sign-in.
    ASSERT_TRUE(waitUntil([&] { return delegate.calls(u"ok"_s).size() == 2; }));
    EXPECT_TRUE(postedNames().contains(HLUserDidUDPExistSuccessNotification));
    // The late report of the first sign-out posts its notification but must not sign out the
    // second session.
    EXPECT_TRUE(delegate.calls(u"loginOut"_s).isEmpty()) << "the new sign-in stays";
}

TEST_F(HLIMClientManagerTest, ASignInElsewhereOnlyPostsANotification) {
    manager.loginWithUid(1, u"t"_s);
    ASSERT_TRUE(waitUntil([&] { return !delegate.calls(u"ok"_s).isEmpty(); }));
    posted.clear();
    server.reportOtherLogin();
    ASSERT_TRUE(waitUntil([&] { return !posted.isEmpty(); }));
    // Exactly one notification, with an empty object, posted on the main thread; the delegate is
    // not told to sign out.
    EXPECT_EQ(posted,
              (QList<std::tuple<QString, QString, bool>>{{HLUserDidExistForReqErrorNotification, {}, true}}));
    EXPECT_TRUE(delegate.calls(u"loginOut"_s).isEmpty());
}

// Each row is a net state with the delegate calls it causes (log lines excluded), the
// notifications it posts and their object. States 4, 5 and 9 cause nothing but the log line.
TEST_F(HLIMClientManagerTest, EachNetStateDoesWhatItsRowSays) {
    const struct {
        unsigned state;
        QStringList calls;
        QStringList notifications;
        QString object;
    } rows[] = {
        {0, {u"ok"_s}, {HLUserDidUDPLoginSuccessNotification, HLIMClientNetworkEnableNotification}, {}},
        {1, {u"timeout"_s}, {}, {}},
        {2, {}, {HLUserDidExistForReqErrorNotification}, {}},
        {3, {u"loginOut"_s}, {HLUserDidUDPExistSuccessNotification}, {}},
        {4, {}, {}, {}},
        {5, {}, {}, {}},
        {6, {}, {HLUserDidExistForReqErrorNotification}, u"版本过低，请升级后登陆"_s},
        {7, {}, {HLUserDidUDPExistFailNotification}, {}},
        {9, {}, {}, {}},
    };
    IMClientDelegate &client = manager;
    for (const auto &row : rows) {
        {
            // Cleared under the delegate's lock, the same lock its callbacks take.
            QMutexLocker lock(&delegate.mutex);
            delegate.events.clear();
        }
        posted.clear();
        // Called straight on the test's main thread; processEvents then delivers anything the
        // manager queued.
        client.onNetStat(row.state);
        QCoreApplication::processEvents();
        QStringList calls;
        {
            QMutexLocker lock(&delegate.mutex);
            for (const auto &[name, text, onMain] : delegate.events)
                if (name != u"log"_s) calls << name;
        }
        EXPECT_EQ(calls, row.calls) << row.state;
        EXPECT_EQ(postedNames(), row.notifications) << row.state;
        for (const auto &[name, object, onMain] : posted) {
            EXPECT_TRUE(onMain) << row.state;
            EXPECT_EQ(object, row.object) << row.state;
        }
        // Every state writes exactly one log line, ending in the state's number.
        EXPECT_EQ(delegate.calls(u"log"_s), QStringList({u"😃😃😃😃😃😃😃😃😃😃😃😃登录回调=%1"_s.arg(row.state)}));
    }
}

// With no delegate attached, states 7 and 0 still post their notifications, in the order the
// states arrived.
TEST_F(HLIMClientManagerTest, WithoutADelegateTheNotificationsStillGo) {
    manager.setCallbackDelegate(nullptr, nullptr);
    IMClientDelegate &client = manager;
    client.onNetStat(7);
    client.onNetStat(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(postedNames(),
              QStringList({HLUserDidUDPExistFailNotification, HLUserDidUDPLoginSuccessNotification,
                           HLIMClientNetworkEnableNotification}));
    // Nothing was recorded, because the delegate was detached.
    EXPECT_TRUE(delegate.events.isEmpty());
}

TEST_F(HLIMClientManagerTest, BackgroundForegroundAndTerminationAreForwardedOnceEach) {
    manager.loginWithUid(1, u"t"_s);
    ASSERT_TRUE(waitUntil([&] { return !delegate.calls(u"ok"_s).isEmpty(); }));
    auto &center = platform::NotificationCenter::defaultCenter();
    center.post(platform::kApplicationDidEnterBackgroundNotification);
    center.post(platform::kApplicationWillEnterForegroundNotification);
    center.post(platform::kApplicationWillTerminateNotification);
    // Two background frames and one foreground frame: going to the background and terminating each
    // send a background frame.
    ASSERT_TRUE(waitUntil([&] { return server.frames(PushFrame::Background).size() == 2; }));
    EXPECT_EQ(server.frames(PushFrame::Foreground).size(), 1);
}

}  // namespace

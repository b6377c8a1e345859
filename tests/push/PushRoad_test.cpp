// The push road end to end: channel -> manager -> (the application delegate's wiring) -> parser ->
// main-thread notifications.
#include "SignOut.h"
#include "support/ClockFixture.h"
#include "support/EventLoop.h"
#include "support/FakePushServer.h"

#include "platform/foundation/NotificationCenter.h"
#include "push/HLIMClientManager.h"
#include "push/HLMessageParserManager.h"
#include "push/HLUdpConfig.h"

#include <QCoreApplication>
#include <QJsonDocument>

using namespace Qt::StringLiterals;
using orvotest::FakePushServer;
using orvotest::waitUntil;

namespace {

// Wired the way the application delegate is.
class DelegateWiring : public QObject, public HLIMClientCallbackDelegate {
public:
    void imClientDidOutputLog(const QString &) override {}
    void imClientDidLoginOut() override { ++loggedOut; }
    // A login that times out opens the parser just as a successful one does, so messages that
    // waited are not stuck.
    void imClientDidTimeout() override { HLMessageParserManager::shared().updateParserState(1); }
    void imClientDidOk() override { HLMessageParserManager::shared().updateParserState(1); }
    void imClientDidReceiveMessage(const QString &message) override {
        HLMessageParserManager::shared().receivedOnlineMessage(message);
    }
    int loggedOut = 0;
};

QString ticketSold(const QString &marker) {
    const QJsonObject message{{u"code"_s, 1},
                              {u"content"_s, QJsonObject{{u"push_type"_s, 5}, {u"marker"_s, marker}}}};
    // The text is compact here, unlike the parser test, because it goes through the push channel.
    return QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

class PushRoadTest : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        HLUdpConfig::configApp(6, 1);
        manager.setCallbackDelegate(&wiring);
        parser.updateParserState(0);
        platform::NotificationCenter::defaultCenter().addObserver(
            &observer, OVNotificationKeyForTicketSaleFreshNotification,
            [this](const QVariant &object) { sold << object.toJsonObject().value(u"marker"_s).toString(); });
        // The server does not answer logins until a test calls answerLogins, so messages arrive
        // while the parser is still in state 0.
        server.setLoginReply(std::nullopt);
    }
    void TearDown() override {
        // The shared channel goes off-line before the delegate is removed, so no reconnect reaches
        // the next test's server.
        orvotest::signOutAndWait(manager);
        manager.setCallbackDelegate(nullptr, nullptr);
        parser.updateParserState(0);
        parser.waitForQueue();
        ClockFixture::TearDown();
    }

    // What AppDelegate's setupMainViewController does: sign in to the channel, parser not ready.
    void setupMain() {
        manager.loginWithUid(10086, u"im-token"_s);
        // The parser stays in state 0, so pushes that arrive are queued until the channel reports
        // it is up.
        parser.updateParserState(0);
        ASSERT_TRUE(waitUntil([&] { return !server.lastLoginFrame().isEmpty(); }));
    }
    int queued() {
        std::lock_guard guard(parser.lock);
        return int(parser.messageList.size());
    }
    // Lets the parser work through its queue on the virtual clock.
    bool handledAll(int count) {
        // Each poll moves the clock one spacing, so queued messages are released one by one until
        // count have been sold.
        return waitUntil([&] {
            clock.advance(HLMessageParserManager::kSpacing);
            return sold.size() >= count;
        });
    }

    FakePushServer server;
    HLIMClientManager &manager = HLIMClientManager::shared();
    HLMessageParserManager &parser = HLMessageParserManager::shared();
    DelegateWiring wiring;
    QObject observer;
    QStringList sold;
};

TEST_F(PushRoadTest, MessagesBeforeTheChannelIsUpAreHandledInOrderOnceItIs) {
    ASSERT_NO_FATAL_FAILURE(setupMain());
    server.push(ticketSold(u"first"_s));
    server.push(ticketSold(u"second"_s));
    ASSERT_TRUE(waitUntil([&] { return queued() == 2; }));
    // One second is short of the login timeout that the time-out test reaches at 10 s, so the
    // parser is still queuing.
    clock.advance(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(sold.isEmpty());

    // An answered login calls imClientDidOk, which sets the parser to state 1 and releases both
    // queued messages in order.
    server.answerLogins(0);
    ASSERT_TRUE(handledAll(2));
    EXPECT_EQ(sold, QStringList({u"first"_s, u"second"_s}));

    server.push(ticketSold(u"live"_s));
    ASSERT_TRUE(handledAll(3));
    EXPECT_EQ(sold.last(), u"live"_s);
}

TEST_F(PushRoadTest, ASignOutBeforeTheChannelIsUpDropsWhatArrived) {
    ASSERT_NO_FATAL_FAILURE(setupMain());
    server.push(ticketSold(u"for the previous user"_s));
    ASSERT_TRUE(waitUntil([&] { return queued() == 1; }));
    parser.updateParserState(0);  // setupLoginViewController
    server.answerLogins(0);
    // The sign-out already dropped the queue, so the state reaching 1 finds nothing to release.
    ASSERT_TRUE(waitUntil([&] { return parser.parserState() == u"1"_s; }));
    clock.advance(1);
    parser.waitForQueue();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sold.isEmpty());
}

TEST_F(PushRoadTest, ALoginTimeOutAlsoOpensTheParser) {
    ASSERT_NO_FATAL_FAILURE(setupMain());
    server.push(ticketSold(u"waiting"_s));
    ASSERT_TRUE(waitUntil([&] { return queued() == 1; }));
    // With no answer to the login, 10 s brings imClientDidTimeout, which sets the parser ready.
    clock.advance(10);  // no answer to the login
    ASSERT_TRUE(handledAll(1));
    EXPECT_EQ(sold, QStringList({u"waiting"_s}));
}

TEST_F(PushRoadTest, TheAccountLoggedOutElsewhereReachesTheDelegate) {
    ASSERT_NO_FATAL_FAILURE(setupMain());
    server.answerLogins(0);
    ASSERT_TRUE(waitUntil([&] { return parser.parserState() == u"1"_s; }));
    // The server's log-out reaches the wiring through imClientDidLoginOut.
    server.logOutAccount();
    ASSERT_TRUE(waitUntil([&] { return wiring.loggedOut == 1; }));
}

}  // namespace

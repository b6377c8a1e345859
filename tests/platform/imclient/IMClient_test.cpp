/*
 * Drives IMClient against a fake TLS push server under the fixture's clock, checking sign-in,
 * back-off reconnects, login time-outs, refusals, pushed messages, logout and the identity sent in
 * headers. The client reports from its own thread, so RecordingDelegate keeps every state, message
 * and other-login report under one mutex. Before each test the fixture puts the identity into
 * ConfigApi and gathers log lines through a sink. Tests advance the clock to make back-off and
 * time-out timers fall due, then use waitUntil to let the client's thread act.
 */
#include "support/ClockFixture.h"
#include "support/EventLoop.h"
#include "support/FakePushServer.h"
#include "support/ScopedPushIdentity.h"

#include "platform/imclient/ConfigApi.h"
#include "platform/imclient/IMClient.h"
#include "platform/imclient/PushFrame.h"

#include <QCoreApplication>
#include <QMutex>
#include <QTcpServer>
#include <QThread>

using namespace Qt::StringLiterals;
using orvotest::FakePushServer;
using orvotest::waitUntil;

namespace {

// Everything the client reports, from its own thread.
class RecordingDelegate : public IMClientDelegate {
public:
    // Records the reporting thread too, so a test can check that reports never come from the
    // test's own thread.
    void onNetStat(unsigned state) override {
        QMutexLocker lock(&mutex);
        states.append(state);
        threads.insert(QThread::currentThread());
    }
    void onMessage(const QString &message) override {
        QMutexLocker lock(&mutex);
        messages.append(message);
    }
    void onOtherLogin(const QVariant &) override {
        QMutexLocker lock(&mutex);
        ++otherLogins;
    }
    // Readers take the same lock as the callbacks, since the client's thread may append while a
    // test polls.
    bool saw(unsigned state) {
        QMutexLocker lock(&mutex);
        return states.contains(state);
    }
    int count(unsigned state) {
        QMutexLocker lock(&mutex);
        return int(states.count(state));
    }
    QList<unsigned> allStates() {
        QMutexLocker lock(&mutex);
        return states;
    }

    // Public so tests can lock it themselves while reading messages and otherLogins directly.
    QMutex mutex;
    QList<unsigned> states;
    QStringList messages;
    int otherLogins = 0;
    QSet<QThread *> threads;
};

// A port that nothing listens on.
quint16 closedPort() {
    // Listening on port 0 lets the system choose a free port; the probe closes as it goes out of
    // scope on return, which leaves that port with no listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// The same token text sits inside the cookie and the user agent, so the log test below checks one
// string to cover all of them.
const QString kToken = u"im-token-5f3a"_s;
const QString kCookie = u"session_id=im-token-5f3a"_s;

class IMClientTest : public orvotest::ClockFixture {
protected:
    // Declared first, so it puts the identity back after everything else here has gone.
    orvotest::ScopedPushIdentity identity;
    void SetUp() override {
        ClockFixture::SetUp();
        ConfigApi::setProject(u"HL_ORVO"_s);
        ConfigApi::setEnv(u"release"_s);
        ConfigApi::setUid(10086);
        ConfigApi::setCookie(kCookie);
        ConfigApi::setUserAgent(u"VorlenReqUAID/orvo/28/x86_64/im-token-5f3a/IOS/1.0.0/dev/10086"_s);
        // Reads of log in the tests take logMutex too, because the sink may be called from the
        // client's thread.
        IMClient::setLogSink([this](int, const QString &line) {
            QMutexLocker lock(&logMutex);
            log.append(line);
        });
        // Set before any login, so the first Connecting report is caught.
        client.setDelegate(&delegate);
    }
    void TearDown() override {
        // The sink captures this fixture, so it is removed before the fixture is destroyed.
        IMClient::setLogSink(nullptr);
        ClockFixture::TearDown();
    }

    // The login text is JSON handed on untouched; the sign-in test expects exactly this string as
    // the login frame's body.
    QString loginText() const { return u"{\n    \"token\": \"%1\",\n    \"uid\": 10086\n}\n"_s.arg(kToken); }

    // Fatal on failure, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test.
    void loginAndWait() {
        client.login(loginText());
        ASSERT_TRUE(waitUntil([&] { return delegate.saw(IMClient::LoginOk); }));
    }

    // Members are destroyed in reverse order: the client goes first, before the delegate it
    // reports to and the server it is connected to.
    FakePushServer server;
    RecordingDelegate delegate;
    IMClient client;
    QMutex logMutex;
    QStringList log;
};

TEST_F(IMClientTest, SignsInOverVerifiedTlsWithTheConfiguredIdentity) {
    ASSERT_NO_FATAL_FAILURE(loginAndWait());
    EXPECT_EQ(server.lastHeader("Cookie"), kCookie.toUtf8());
    EXPECT_EQ(server.lastHeader("User-Agent"), ConfigApi::userAgent().toUtf8());
    const QJsonObject frame = server.lastLoginFrame();
    EXPECT_EQ(frame.value(u"project"_s).toString(), u"HL_ORVO"_s);
    EXPECT_EQ(frame.value(u"env"_s).toString(), u"release"_s);
    EXPECT_EQ(frame.value(u"uid"_s).toInteger(), 10086);
    EXPECT_EQ(frame.value(u"body"_s).toString(), loginText());
    // Exactly these two states, in this order: a sign-in makes no other report.
    EXPECT_EQ(delegate.allStates(), QList<unsigned>({IMClient::Connecting, IMClient::LoginOk}));
    EXPECT_FALSE(delegate.threads.contains(QThread::currentThread()))
        << "reports come from the client's thread";
}

TEST_F(IMClientTest, RefusesAServerWhoseCertificateNamesAnotherHost) {
    FakePushServer impostor(orvotest::TestCertificates::Host::Other);
    client.login(loginText());
    ASSERT_TRUE(waitUntil([&] { return delegate.saw(IMClient::ConnectionLost); }));
    EXPECT_TRUE(impostor.frames().isEmpty()) << "nothing may be sent to an unverified peer";
    QMutexLocker lock(&logMutex);
    EXPECT_TRUE(log.join(u'\n').contains(u"TLS refused"_s));
}

TEST_F(IMClientTest, ReconnectsAfterADropWithAGrowingBackOffAndSignsInAgain) {
    ASSERT_NO_FATAL_FAILURE(loginAndWait());
    server.dropConnections();
    ASSERT_TRUE(waitUntil([&] { return delegate.saw(IMClient::ConnectionLost); }));
    // At 0.9 s the first one-second back-off has not run out, so still only one login frame
    // exists; the 0.1 s that follows reaches it.
    clock.advance(0.9);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.frames(PushFrame::Login).size(), 1) << "waits out the first back-off";
    clock.advance(0.1);
    ASSERT_TRUE(waitUntil([&] { return delegate.count(IMClient::LoginOk) == 2; }));
    EXPECT_EQ(server.lastLoginFrame().value(u"body"_s).toString(), loginText());

    // A login that succeeded resets the back-off: the next drop again waits one second.
    server.dropConnections();
    ASSERT_TRUE(waitUntil([&] { return delegate.count(IMClient::ConnectionLost) == 2; }));
    clock.advance(1.0);
    ASSERT_TRUE(waitUntil([&] { return delegate.count(IMClient::LoginOk) == 3; }));
}

TEST_F(IMClientTest, BackOffDoublesWhileTheServerStaysAway) {
    // Points the push URL at a port nobody listens on, so every connect attempt fails and each
    // failure is a ConnectionLost.
    orvotest::ScopedEnvironment nobody("ORVO_PUSH_URL",
                                       u"wss://localhost:%1/imclient"_s.arg(closedPort()).toUtf8());
    client.login(loginText());
    ASSERT_TRUE(waitUntil([&] { return delegate.count(IMClient::ConnectionLost) == 1; }));
    // The back-off doubles: after the first loss, advancing 1, 2 and 4 s brings losses 2, 3 and 4,
    // and the wait logged next is 8 s.
    for (int attempt = 2; attempt <= 4; ++attempt) {
        clock.advance(1 << (attempt - 2));
        ASSERT_TRUE(waitUntil([&] { return delegate.count(IMClient::ConnectionLost) == attempt; }))
            << attempt;
    }
    QMutexLocker lock(&logMutex);
    EXPECT_TRUE(log.join(u'\n').contains(u"reconnecting in 8 s"_s));
}

TEST_F(IMClientTest, ALoginWithoutAnswerTimesOutAndIsRetried) {
    // With no reply set the server never answers a login, so only the client's own time-out can
    // end the attempt.
    server.setLoginReply(std::nullopt);
    client.login(loginText());
    ASSERT_TRUE(waitUntil([&] { return server.frames(PushFrame::Login).size() == 1; }));
    // Ten seconds with no answer is what gives LoginTimeout here; the server then answers with
    // code 0, and the retry one second later succeeds, making two login frames in all.
    clock.advance(10);
    ASSERT_TRUE(waitUntil([&] { return delegate.saw(IMClient::LoginTimeout); }));
    server.setLoginReply(0);
    clock.advance(1);
    ASSERT_TRUE(waitUntil([&] { return delegate.saw(IMClient::LoginOk); }));
    EXPECT_EQ(server.frames(PushFrame::Login).size(), 2);
}

TEST_F(IMClientTest, RefusalsEndTheSessionWithoutRetrying) {
    // Each case has the server refuse with one code and expects the matching state. Login frames
    // pile up across cases, so the count is taken before each login, and after 120 s it may have
    // grown by that one login only.
    const struct {
        int code;
        unsigned state;
    } cases[] = {{PushFrame::LoginRefused, IMClient::LoginRefused},
                 {PushFrame::VersionTooLow, IMClient::VersionTooLow}};
    for (const auto &c : cases) {
        server.setLoginReply(c.code);
        const int logins = int(server.frames(PushFrame::Login).size());
        client.login(loginText());
        ASSERT_TRUE(waitUntil([&] { return delegate.saw(c.state); })) << c.code;
        clock.advance(120);
        QCoreApplication::processEvents();
        EXPECT_EQ(server.frames(PushFrame::Login).size(), logins + 1) << c.code;
    }
}

TEST_F(IMClientTest, DeliversPushedTextsUnchangedAndInOrder) {
    ASSERT_NO_FATAL_FAILURE(loginAndWait());
    // A JSON push, text that is not JSON, and non-ASCII text: each must arrive as sent, in order,
    // with no parsing in between.
    const QStringList texts{u"{\"code\":1,\"content\":{\"push_type\":5}}"_s, u"not json at all"_s,
                            u"第三条"_s};
    for (const QString &text : texts) server.push(text);
    ASSERT_TRUE(waitUntil([&] {
        QMutexLocker lock(&delegate.mutex);
        return delegate.messages.size() == texts.size();
    }));
    EXPECT_EQ(delegate.messages, texts);
}

TEST_F(IMClientTest, ASignInElsewhereEndsTheSessionForGood) {
    ASSERT_NO_FATAL_FAILURE(loginAndWait());
    // After the other-login report the connection is closed and stays closed through 120 s,
    // without any ConnectionLost report, which would start a reconnect.
    server.reportOtherLogin();
    ASSERT_TRUE(waitUntil([&] {
        QMutexLocker lock(&delegate.mutex);
        return delegate.otherLogins == 1;
    }));
    ASSERT_TRUE(waitUntil([&] { return server.openConnectionCount() == 0; }));
    clock.advance(120);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.connectionCount(), 1) << "reconnecting would take the session back";
    EXPECT_FALSE(delegate.saw(IMClient::ConnectionLost));
}

TEST_F(IMClientTest, TheServerLoggingTheAccountOutReportsTheEndedSession) {
    ASSERT_NO_FATAL_FAILURE(loginAndWait());
    // The server ending the account is reported as LoggedOut, and no reconnect follows in the next
    // 120 s.
    server.logOutAccount();
    ASSERT_TRUE(waitUntil([&] { return delegate.saw(IMClient::LoggedOut); }));
    clock.advance(120);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST_F(IMClientTest, LogoutEndsTheSessionOrReportsThatThereWasNone) {
    // With no session yet, logout reports LogoutFailed instead of sending anything.
    client.logout();
    ASSERT_TRUE(waitUntil([&] { return delegate.saw(IMClient::LogoutFailed); }));
    ASSERT_NO_FATAL_FAILURE(loginAndWait());
    client.logout();
    ASSERT_TRUE(waitUntil([&] { return delegate.saw(IMClient::LoggedOut); }));
    // The frame was sent before the close; the server reads it on its own thread.
    EXPECT_TRUE(waitUntil([&] { return server.frames(PushFrame::Logout).size() == 1; }));
    // Closed by the client at once, not left to the server; and never opened again.
    ASSERT_TRUE(waitUntil([&] { return server.openConnectionCount() == 0; }));
    clock.advance(120);
    // Even a return to the foreground after logout does not reopen the connection.
    client.enterForeground();
    QCoreApplication::processEvents();
    EXPECT_EQ(server.connectionCount(), 1);
}

// The server pushes before it has read the logout.
TEST_F(IMClientTest, LoggingOutWhileTheServerStillPushesDeliversNothingMore) {
    ASSERT_NO_FATAL_FAILURE(loginAndWait());
    client.logout();
    // Pushed right after the logout call, before the server has read the logout frame; the client
    // must drop it.
    server.push(u"{\"code\":1}"_s);
    ASSERT_TRUE(waitUntil([&] { return server.openConnectionCount() == 0; }));
    QMutexLocker lock(&delegate.mutex);
    EXPECT_TRUE(delegate.messages.isEmpty());
}

// A cookie or user agent holding a line break would add a header of its own to the handshake.
TEST_F(IMClientTest, AnIdentityThatWouldBreakAHeaderLineNeverReachesTheWire) {
    // Line breaks with CR LF or a bare LF, and a NUL, in either header. Each row first restores a
    // valid identity and then breaks one header, so the refusal comes from that row alone.
    const struct {
        const char *header;
        QString text;
    } rows[] = {
        {"Cookie", u"session_id=a\r\nX-Injected: yes"_s},
        {"Cookie", u"session_id=a\nX-Injected: yes"_s},
        {"User-Agent", u"VorlenReqUAID/orvo/28/a\r\nX-Injected: yes"_s},
        {"User-Agent", u"VorlenReqUAID/orvo/28/a\u0000b"_s},
    };
    for (const auto &row : rows) {
        ConfigApi::setCookie(kCookie);
        ConfigApi::setUserAgent(u"VorlenReqUAID/orvo/28"_s);
        if (QByteArray(row.header) == "Cookie") {
            ConfigApi::setCookie(row.text);
        } else {
            ConfigApi::setUserAgent(row.text);
        }
        const int refusedBefore = delegate.count(IMClient::LoginRefused);
        client.login(loginText());
        // A refused identity is reported as LoginRefused; the 120 s that follow show that no retry
        // opens a connection either.
        ASSERT_TRUE(waitUntil([&] { return delegate.count(IMClient::LoginRefused) == refusedBefore + 1; }))
            << row.text.toStdString();
        clock.advance(120);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(server.connectionCount(), 0) << "no handshake was made, so no header could be forged";
    // Beyond no header reaching the server, no log line may echo the injected text.
    EXPECT_TRUE(server.lastHeader("X-Injected").isEmpty());
    QMutexLocker lock(&logMutex);
    for (const QString &line : log) {
        EXPECT_FALSE(line.contains(u"X-Injected"_s)) << line.toStdString();
    }
}

TEST_F(IMClientTest, AMessageAboveOneMebibyteClosesTheConnectionWhichComesBack) {
    ASSERT_NO_FATAL_FAILURE(loginAndWait());
    // 524,288 characters, well under the limit, is delivered; then 1,048,577, one past a mebibyte,
    // closes the connection and is never delivered, and the one-second back-off brings a second
    // sign-in.
    const QString half(512 * 1024, u'a');
    server.push(half);
    ASSERT_TRUE(waitUntil([&] {
        QMutexLocker lock(&delegate.mutex);
        return delegate.messages.size() == 1;
    }));

    server.push(QString(1024 * 1024 + 1, u'b'));
    ASSERT_TRUE(waitUntil([&] { return delegate.saw(IMClient::ConnectionLost); }));
    clock.advance(1);
    ASSERT_TRUE(waitUntil([&] { return delegate.count(IMClient::LoginOk) == 2; }));
    QMutexLocker lock(&delegate.mutex);
    EXPECT_EQ(delegate.messages, QStringList({half})) << "the oversized message reaches nobody";
}

TEST_F(IMClientTest, BackgroundAndForegroundReachTheServer) {
    ASSERT_NO_FATAL_FAILURE(loginAndWait());
    client.enterBackground();
    client.enterForeground();
    ASSERT_TRUE(waitUntil([&] { return server.frames(PushFrame::Foreground).size() == 1; }));
    const QList<QJsonObject> frames = server.frames();
    QStringList types;
    // The server sees the frames in the order they were sent, after the login.
    for (const QJsonObject &frame : frames) types << PushFrame::type(frame);
    EXPECT_EQ(types, QStringList({u"login"_s, u"background"_s, u"foreground"_s}));
}

TEST_F(IMClientTest, ANetworkChangeReconnectsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(loginAndWait());
    // No clock advance: a network change reconnects and signs in again without waiting out a
    // back-off, over a second connection.
    client.networkChange();
    ASSERT_TRUE(waitUntil([&] { return delegate.count(IMClient::LoginOk) == 2; }));
    EXPECT_EQ(server.connectionCount(), 2);
}

TEST_F(IMClientTest, LogLinesNeverCarryTheTokenCookieOrLoginText) {
    ASSERT_NO_FATAL_FAILURE(loginAndWait());
    // A drop and reconnect adds the reconnect path's lines to the log, which are checked alongside
    // the first sign-in's for the token and the cookie's key.
    server.dropConnections();
    ASSERT_TRUE(waitUntil([&] { return delegate.saw(IMClient::ConnectionLost); }));
    clock.advance(1);
    ASSERT_TRUE(waitUntil([&] { return delegate.count(IMClient::LoginOk) == 2; }));
    QMutexLocker lock(&logMutex);
    ASSERT_FALSE(log.isEmpty());
    for (const QString &line : log) {
        EXPECT_FALSE(line.contains(kToken)) << line.toStdString();
        EXPECT_FALSE(line.contains(u"session_id"_s)) << line.toStdString();
    }
}

}  // namespace

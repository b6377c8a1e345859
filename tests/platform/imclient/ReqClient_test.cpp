/*
 * Tests ReqClient's request-and-answer path against the fake push server. Its handler echoes
 * command and payload, never answers "silent" and refuses "bad". Answers reach a RecordingDelegate
 * under a mutex as id, code and data, so each test compares the whole list in arrival order.
 */
#include "support/EventLoop.h"
#include "support/FakePushServer.h"
#include "support/ScopedPushIdentity.h"

#include "platform/imclient/ConfigApi.h"
#include "platform/imclient/PushFrame.h"
#include "platform/imclient/ReqClient.h"

#include <gtest/gtest.h>
#include <QMutex>

using namespace Qt::StringLiterals;
using orvotest::FakePushServer;
using orvotest::waitUntil;

namespace {

// Comparable as a whole, so a test can check every answer in one EXPECT_EQ over the list.
struct Answer {
    unsigned id, code;
    QString data;
    bool operator==(const Answer &) const = default;
};

class RecordingDelegate : public ReqClientDelegate {
public:
    void onResponce(unsigned reqId, unsigned code, const QString &data) override {
        QMutexLocker lock(&mutex);
        answers.append({reqId, code, data});
    }
    QList<Answer> all() {
        QMutexLocker lock(&mutex);
        return answers;
    }
    QMutex mutex;
    QList<Answer> answers;
};

class ReqClientTest : public ::testing::Test {
protected:
    // Declared first, so it puts the identity back after everything else here has gone.
    orvotest::ScopedPushIdentity identity;
    void SetUp() override {
        ConfigApi::setCookie(u"session_id=req"_s);
        client.setDelegate(&delegate);
        // Echoes the command and payload; "silent" is never answered, "bad" is refused.
        server.setRequestHandler([](const QString &cmd, const QString &data) -> QJsonObject {
            if (cmd == u"silent"_s) return {};
            if (cmd == u"bad"_s) return {{u"error"_s, u"param"_s}};
            return {{u"data"_s, cmd + u':' + data}};
        });
    }

    FakePushServer server;
    RecordingDelegate delegate;
    ReqClient client;
};

// Both requests are made before any connection exists; the client must open the channel itself,
// send each one and answer each exactly once, with the configured cookie in the handshake.
TEST_F(ReqClientTest, RequestsSentBeforeTheChannelIsUpAreAnsweredOnceEach) {
    client.requestWithId(7, u"harlo.erp.scene.is_open"_s, u"{\"a\":1}"_s);
    client.requestWithId(8, u"bad"_s, u"{}"_s);
    ASSERT_TRUE(waitUntil([&] { return delegate.all().size() == 2; }));
    EXPECT_EQ(delegate.all(),
              QList<Answer>({{7, ReqClient::Delivered, u"harlo.erp.scene.is_open:{\"a\":1}"_s},
                             {8, ReqClient::ParameterError, QString()}}));
    EXPECT_EQ(server.lastHeader("Cookie"), "session_id=req");
}

TEST_F(ReqClientTest, MissingCommandOrIdIsAParameterErrorWithoutTouchingTheNetwork) {
    // An empty command and a negative id are each refused by the client itself: two ParameterError
    // answers, and the server never sees a connection.
    client.requestWithId(1, QString(), u"{}"_s);
    client.requestWithId(-5, u"cmd"_s, u"{}"_s);
    ASSERT_TRUE(waitUntil([&] { return delegate.all().size() == 2; }));
    EXPECT_EQ(delegate.all()[0].code, ReqClient::ParameterError);
    EXPECT_EQ(delegate.all()[1].code, ReqClient::ParameterError);
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(ReqClientTest, ALostChannelFailsWhatIsOpenButNotWhatWasCancelled) {
    client.requestWithId(1, u"silent"_s, QString());
    client.requestWithId(2, u"silent"_s, QString());
    // Request 2 is cancelled before it was sent, so only one request frame reaches the server.
    // When the channel drops, only request 1 fails with ConnectionFailed, and the cancelled one
    // gets no answer at all.
    client.cancel(2);
    ASSERT_TRUE(waitUntil([&] { return server.frames(PushFrame::Request).size() == 1; }));
    server.dropConnections();
    ASSERT_TRUE(waitUntil([&] { return !delegate.all().isEmpty(); }));
    EXPECT_EQ(delegate.all(), QList<Answer>({{1, ReqClient::ConnectionFailed, QString()}}));
}

TEST_F(ReqClientTest, ACancelledRequestsLateAnswerIsDropped) {
    server.setRequestHandler([](const QString &, const QString &) -> QJsonObject {
        return {{u"data"_s, u"late"_s}};
    });
    // The channel is opened first, so request 3 can be on the wire before it is cancelled;
    // although the server answers it, only request 4's answer may reach the delegate.
    client.keepAlive();
    ASSERT_TRUE(waitUntil([&] { return server.openConnectionCount() == 1; }));
    client.requestWithId(3, u"one"_s, QString());
    client.cancel(3);
    client.requestWithId(4, u"two"_s, QString());
    ASSERT_TRUE(waitUntil([&] { return !delegate.all().isEmpty(); }));
    EXPECT_EQ(delegate.all(), QList<Answer>({{4, ReqClient::Delivered, u"late"_s}}));
}

}  // namespace

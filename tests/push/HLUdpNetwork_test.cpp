/*
 * Tests the shared HLUdpNetwork request client against a fake push server. Each request goes out
 * as a command plus a JSON text, and its callback gets state, code, message and data on the main
 * thread. The fixture scripts a reply for each command, records every request the server sees, and
 * stores each callback's outcome by command; outcomeOf waits until that outcome arrives. The
 * delegate adds a common parameter and records error codes and logs. Timeouts run on the virtual
 * clock, so a silent request is finished by moving the clock 30 s.
 */
#include "support/ClockFixture.h"
#include "support/EventLoop.h"
#include "support/FakePushServer.h"

#include "platform/imclient/PushFrame.h"
#include "push/HLUdpConfig.h"
#include "push/HLUdpNetwork.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

using namespace Qt::StringLiterals;
using orvotest::FakePushServer;
using orvotest::waitUntil;

namespace {

struct Outcome {
    // state starts at -1, so an outcome that never arrived cannot be mistaken for success, which
    // is 0.
    int state = -1, code = 0;
    QString message;
    QJsonValue data;
    bool onMain = false;
};

class RecordingDelegate : public QObject, public HLUdpNetworkCallbackDelegate {
public:
    // This parameter is merged into every request's text but left out of the signature, as the
    // signing test shows.
    QVariantMap udpNetworkPreParamer() override { return {{u"common"_s, u"added"_s}}; }
    void udpNetworkCommonReqErrorCallback(const QString &code) override { errorCodes << code; }
    void udpNetworkOutputLog(const QString &log) override { logs << log; }

    QStringList errorCodes, logs;
};

class HLUdpNetworkTest : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        HLUdpConfig::configApp(6, 1);
        network.setCallbackDelegate(&delegate);
        // The server answers with the reply scripted for the command; unscripted commands stay silent.
        server.setRequestHandler([this](const QString &cmd, const QString &data) -> QJsonObject {
            requests.append({cmd, data});
            if (cmd == u"refuse"_s) return {{u"error"_s, u"param"_s}};
            if (!replies.contains(cmd)) return {};
            return {{u"data"_s, replies.value(cmd)}};
        });
        // The shared client may still hold the previous test's closed connection: a ping finds it
        // dead, the next call opens one to this server.
        ASSERT_TRUE(waitUntil([&] {
            network.didApplicationDidBecomeActive();
            return server.openConnectionCount() == 1;
        }));
    }
    void TearDown() override {
        network.setCallbackDelegate(nullptr, nullptr);
        ClockFixture::TearDown();
    }

    // Returns the id from reqWithInterface, which is -1 for an empty command. That id is what
    // reqCancel takes.
    int send(const QString &cmd, const QVariantMap &params = {{u"fair_id"_s, u"3"_s}}) {
        return network.reqWithInterface(
            cmd, params, [this, cmd](int state, int code, const QString &message, const QJsonValue &data) {
                // Stores state, code, message, data and whether the callback ran on the main
                // thread, keyed by command.
                outcomes[cmd] = {state, code, message, data, QThread::currentThread() == qApp->thread()};
            });
    }
    Outcome outcomeOf(const QString &cmd) {
        EXPECT_TRUE(waitUntil([&] { return outcomes.contains(cmd); })) << cmd.toStdString();
        return outcomes.value(cmd);
    }

    FakePushServer server;
    HLUdpNetwork &network = HLUdpNetwork::shared();
    RecordingDelegate delegate;
    QHash<QString, QString> replies;
    QList<std::pair<QString, QString>> requests;
    QHash<QString, Outcome> outcomes;
};

// Code 0 or "0" gives state 0 with msg and data. Any other server code gives state 3 and that
// code. An empty reply gives -1, and text that is not a JSON object gives -2, each with a local
// message.
TEST_F(HLUdpNetworkTest, RepliesCompleteOnTheMainThreadByTheirCode) {
    const struct {
        QString reply;
        int state, code;
        QString message;
        QJsonValue data;
    } cases[] = {
        {u"{\"code\":0,\"msg\":\"ok\",\"data\":{\"n\":1}}"_s, 0, 0, u"ok"_s, QJsonObject{{u"n"_s, 1}}},
        {u"{\"code\":\"0\",\"msg\":\"\",\"data\":[1]}"_s, 0, 0, u""_s, QJsonArray{1}},
        {u"{\"code\":4001,\"msg\":\"票已核销\"}"_s, 3, 4001, u"票已核销"_s,
         QJsonValue(QJsonValue::Undefined)},
        {u""_s, 3, -1, u"请求失败，请稍后重试"_s, QJsonValue(QJsonValue::Undefined)},
        {u"<html>"_s, 3, -2, u"Json解析错误"_s, QJsonValue(QJsonValue::Undefined)},
        {u"[0]"_s, 3, -2, u"Json解析错误"_s, QJsonValue(QJsonValue::Undefined)},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString cmd = u"cmd%1"_s.arg(++n);
        replies[cmd] = c.reply;
        send(cmd);
        const Outcome outcome = outcomeOf(cmd);
        EXPECT_EQ(outcome.state, c.state) << n;
        EXPECT_EQ(outcome.code, c.code) << n;
        EXPECT_EQ(outcome.message, c.message) << n;
        EXPECT_EQ(outcome.data, c.data) << n;
        EXPECT_TRUE(outcome.onMain) << n;
    }
    // The empty reply and the parse failures make up their own codes, so only the server's 4001
    // reaches the delegate.
    EXPECT_EQ(delegate.errorCodes, QStringList({u"4001"_s}))
        << "only server codes other than 0 reach the hook";
}

TEST_F(HLUdpNetworkTest, SignedInElsewhereCodesFailInsteadOfLeavingTheCallerWaiting) {
    // For each of these codes the caller's callback still runs with state 3, and one log line is
    // written per request.
    for (int code : {10002, 100010, 110105, 110111}) {
        const QString cmd = u"elsewhere%1"_s.arg(code);
        replies[cmd] = u"{\"code\":%1,\"msg\":\"异地登录\"}"_s.arg(code);
        send(cmd);
        const Outcome outcome = outcomeOf(cmd);
        EXPECT_EQ(outcome.state, 3) << code;
        EXPECT_EQ(outcome.code, code);
        EXPECT_EQ(outcome.message, u"异地登录"_s);
    }
    EXPECT_EQ(delegate.logs.count(u"UDP_CommonReq_接口请求异地登录"_s), 4);
}

TEST_F(HLUdpNetworkTest, TransportFailuresAndSilenceEndInLocalMessages) {
    send(u"refuse"_s);
    const Outcome refused = outcomeOf(u"refuse"_s);
    EXPECT_EQ(refused.state, 3);
    EXPECT_EQ(refused.code, -1);
    EXPECT_EQ(refused.message, u"参数错误"_s);

    send(u"silent"_s);
    ASSERT_TRUE(waitUntil([&] { return requests.size() == 2; }));
    // At 29.9 s nothing has completed yet. The last 0.1 s reaches the 30 s timeout.
    clock.advance(29.9);
    QCoreApplication::processEvents();
    EXPECT_FALSE(outcomes.contains(u"silent"_s));
    clock.advance(0.1);
    const Outcome timedOut = outcomeOf(u"silent"_s);
    EXPECT_EQ(timedOut.code, -1);
    EXPECT_EQ(timedOut.message, u"请求超时，请稍后重试"_s);

    send(u"dropped"_s);
    ASSERT_TRUE(waitUntil([&] { return requests.size() == 3; }));
    // Dropping the connection ends the waiting request right away with the timeout message. Moving
    // the clock another 30 s then shows it does not complete a second time.
    server.dropConnections();
    const Outcome dropped = outcomeOf(u"dropped"_s);
    EXPECT_EQ(dropped.message, u"请求超时，请稍后重试"_s);
    clock.advance(30);
    QCoreApplication::processEvents();
    EXPECT_EQ(outcomes.size(), 3) << "each request completes once";
}

TEST_F(HLUdpNetworkTest, ACancelledRequestNeverCompletes) {
    replies[u"late"_s] = u"{\"code\":0}"_s;
    replies[u"after"_s] = u"{\"code\":0}"_s;
    const int id = send(u"late"_s);
    // Once cancelled, late's callback never runs, even though its reply comes and a timeout's
    // worth of time passes.
    network.reqCancel(id);
    send(u"after"_s);
    outcomeOf(u"after"_s);
    clock.advance(30);
    QCoreApplication::processEvents();
    EXPECT_FALSE(outcomes.contains(u"late"_s));
}

TEST_F(HLUdpNetworkTest, RequestIdsCountUpAndAnEmptyCommandIsRefused) {
    const int first = send(u"a"_s);
    const int second = send(u"b"_s);
    EXPECT_EQ(second, first + 1);
    // An empty command gets no id and is logged. Since no request is made, the clock advance shows
    // no callback ever runs for it.
    EXPECT_EQ(send(QString()), -1);
    EXPECT_TRUE(delegate.logs.contains(u"UDP_CommonReq_Interface = nil!!!"_s));
    clock.advance(30);
    QCoreApplication::processEvents();
    EXPECT_FALSE(outcomes.contains(QString()));
}

TEST_F(HLUdpNetworkTest, TheRequestTextCarriesTheParametersAndOnlyAppTypeTwoSignsThem) {
    replies[u"plain"_s] = replies[u"signed"_s] = u"{\"code\":0}"_s;
    const QVariantMap params{{u"b"_s, 2}, {u"a"_s, u"1"_s}};
    send(u"plain"_s, params);
    outcomeOf(u"plain"_s);
    // Only app type 2 adds a token. Type 6 is restored right after so later tests send unsigned
    // requests.
    HLUdpConfig::configApp(2, 1);
    send(u"signed"_s, params);
    outcomeOf(u"signed"_s);
    HLUdpConfig::configApp(6, 1);

    const QJsonObject plain = QJsonDocument::fromJson(requests[0].second.toUtf8()).object();
    // Parameters come out in name order with the delegate's "common" added, and the text is
    // indented.
    EXPECT_EQ(plain, QJsonObject({{u"a"_s, u"1"_s}, {u"b"_s, 2}, {u"common"_s, u"added"_s}}));
    EXPECT_TRUE(requests[0].second.contains(u"\n    "_s)) << "pretty-printed";

    const QJsonObject sent = QJsonDocument::fromJson(requests[1].second.toUtf8()).object();
    // The token is the uppercase hex MD5 of "harlosig", then each name followed by its value in
    // name order ("a1b2"), then "harlosig" again.
    const QByteArray expected =
        QCryptographicHash::hash("harlosiga1b2harlosig", QCryptographicHash::Md5).toHex().toUpper();
    EXPECT_EQ(sent.value(u"token"_s).toString(), QString::fromLatin1(expected))
        << "added parameters are not signed";
}

TEST(HLUdpNetworkSigningTest, NamesSortWithTheirDigitRunsComparedAsNumbers) {
    auto token = [](const char *joined) {
        return QString::fromLatin1(
            QCryptographicHash::hash(QByteArray("harlosig") + joined + "harlosig", QCryptographicHash::Md5)
                .toHex()
                .toUpper());
    };
    // Digit runs are compared as numbers, so "9" comes before "10" and "page2" before "page10".
    // "Page" sorts ahead of both lower-case names.
    EXPECT_EQ(HLUdpNetwork::secretKeyWithParamer({{u"10"_s, u"x"_s}, {u"9"_s, u"y"_s}}), token("9y10x"));
    EXPECT_EQ(HLUdpNetwork::secretKeyWithParamer({{u"page10"_s, 1}, {u"page2"_s, 2}, {u"Page"_s, 3}}),
              token("Page3page22page101"));
    // udpNetHash gives lower-case hex MD5. An empty map gives an empty string.
    EXPECT_EQ(HLUdpNetwork::udpNetHash(u"abc"_s), u"900150983cd24fb0d6963f7d28e17f72"_s);
    EXPECT_EQ(HLUdpNetwork::stringWithDictionary({}), QString());
}

}  // namespace

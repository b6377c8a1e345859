// The envelope over the wire: form fields, headers, signature, the task list and cancelling.
#include "EnvelopeFixture.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/HLKeyChain.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseParser.h"
#include "support/SentRequests.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QThread>
#include <QThreadPool>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;

namespace {

// Hashes the UTF-8 bytes and returns lower-case hex, the same form the expected sign and plain
// strings use.
QString md5(const QString &text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

class Envelope : public EnvelopeFixture {};

// For a signed-in user the form carries exactly devid, param and sid. The canonical string sorts
// "Area" before "fair_id" because case does not decide the order, and the Chinese value is written
// raw. The sign is md5 of the canonical string plus "&" plus the key, for example
// md5("Area=北京&fair_id=12&method=harlo.erp.scene.is_open&k3y-secret"). The server checks the sign
// with the same key.
TEST_F(Envelope, SignedInUserPostsSidDeviceAgentAndASignedCanonicalString) {
    const QString agent = u"Mozilla/5.0 (X11) /1.0.0/OVIOS/10001"_s;
    signIn(u"sid-7f3a"_s, u"k3y-secret"_s, agent);
    server.setSigningKey(u"k3y-secret"_s);
    server.reply(u"harlo.erp.scene.is_open"_s, orvotest::ok(QJsonObject{{u"is_open"_s, 1}}));

    const Outcome outcome =
        post({{u"method"_s, u"harlo.erp.scene.is_open"_s}, {u"fair_id"_s, 12}, {u"Area"_s, u"北京"_s}});

    const orvotest::RecordedRequest request = server.last(u"harlo.erp.scene.is_open"_s);
    EXPECT_EQ(request.httpMethod, u"POST"_s);
    EXPECT_EQ(request.path, u"/ovapi/"_s);
    EXPECT_EQ(request.header("Content-Type"), u"application/x-www-form-urlencoded"_s);
    EXPECT_EQ(request.form.keys(), (QStringList{u"devid"_s, u"param"_s, u"sid"_s}));
    EXPECT_EQ(request.form.value(u"sid"_s), u"sid-7f3a"_s);
    EXPECT_EQ(request.form.value(u"devid"_s), HLKeyChain::gen_uuid());
    EXPECT_FALSE(request.form.value(u"devid"_s).isEmpty());
    EXPECT_EQ(request.header("User-Agent"), agent);
    ASSERT_TRUE(request.enveloped);
    const QString canonical = u"Area=北京&fair_id=12&method=harlo.erp.scene.is_open"_s;
    EXPECT_EQ(request.parameterString, canonical);
    EXPECT_EQ(request.sign, md5(canonical + u"&k3y-secret"_s));
    EXPECT_EQ(request.signatureValid, true);

    // The raw reply is sent through OVBaseParser to show that a success envelope reaches the
    // caller whole. A finished request also leaves the task list empty.
    ASSERT_TRUE(outcome.reply);
    int state = -1;
    OVBaseParser::parserUtilityWithData(*outcome.reply,
                                        [&](int s, int, const QJsonValue &reply, const QString &) {
                                            state = s;
                                            EXPECT_EQ(reply[u"data"_s][u"is_open"_s].toInt(), 1);
                                        });
    EXPECT_EQ(state, OVBaseParser::StateSuccess);
    EXPECT_TRUE(PXNetWorking::allTasks().isEmpty());
}

// A CR-LF inside the agent would add a header line. Instead the request fails before anything is
// sent: the failure block runs once with a non-cancelled error, and no task is left behind.
TEST_F(Envelope, AnAgentThatWouldBreakTheHeaderLineStopsTheRequestBeforeItIsMade) {
    signIn(u"sid-7f3a"_s, u"k3y-secret"_s, u"Mozilla/5.0 /1.0.0/OVIOS/10001\r\nX-Injected: yes"_s);
    server.reply(u"harlo.erp.scene.is_open"_s, orvotest::ok(QJsonObject{{u"is_open"_s, 1}}));

    const Outcome outcome = post({{u"method"_s, u"harlo.erp.scene.is_open"_s}});

    EXPECT_EQ(outcome.calls, 1);
    ASSERT_TRUE(outcome.error);
    EXPECT_FALSE(outcome.error->cancelled);
    EXPECT_TRUE(orvotest::nothingSent(server, u"harlo.erp.scene.is_open"_s));
    EXPECT_TRUE(PXNetWorking::allTasks().isEmpty());
}

// With no sign-in the request goes to the interface's own path, here "/ovapi/send_login_smscode".
// The form carries devid but no sid, the plain text is the sorted pairs with no sign, and the user
// agent carries no OVIOS marker.
TEST_F(Envelope, BeforeSignInThereIsNoSidNoSignatureAndNoAppAgent) {
    server.reply(u"send_login_smscode"_s, orvotest::ok(QJsonObject{{u"life"_s, 60}}));

    const Outcome outcome = post({{u"account"_s, u"10001"_s}, {u"password"_s, md5(u"pw"_s)}},
                                 OVInterface::sharedInterface().send_login_smscode());

    ASSERT_TRUE(outcome.reply);
    const orvotest::RecordedRequest request = server.last(u"send_login_smscode"_s);
    EXPECT_EQ(request.path, u"/ovapi/send_login_smscode"_s);
    EXPECT_FALSE(request.form.contains(u"sid"_s));
    EXPECT_TRUE(request.form.contains(u"devid"_s));
    EXPECT_EQ(request.plain, u"account=10001&password="_s + md5(u"pw"_s));
    EXPECT_TRUE(request.sign.isEmpty());
    EXPECT_FALSE(request.header("User-Agent").contains(u"OVIOS"_s));
}

// One signature case: the key given to both the client and the server, the parameters, and the
// exact plain text the server should decode.
struct SignatureCase {
    const char *name;
    QString skey;
    QVariantMap params;
    QString expectedPlain;
};

class Signature : public EnvelopeFixture, public ::testing::WithParamInterface<SignatureCase> {};

TEST_P(Signature, PlainTextIsTheStringAndItsSignature) {
    const SignatureCase c = GetParam();
    // With no key the user is signed in with an empty sid, so the "NoKey" cases show the unsigned
    // form.
    signIn(c.skey.isEmpty() ? QString() : u"sid"_s, c.skey, {});
    server.setSigningKey(c.skey);
    server.reply(u"login_out"_s, orvotest::ok());

    post(c.params, OVInterface::sharedInterface().login_out());

    const orvotest::RecordedRequest request = server.last(u"login_out"_s);
    EXPECT_TRUE(request.enveloped);
    EXPECT_EQ(request.plain, c.expectedPlain);
    // signatureValid is checked only when a key exists; with no key there is no sign to check.
    if (!c.skey.isEmpty()) {
        EXPECT_EQ(request.signatureValid, true);
    }
}

// With no key the plain text is the sorted string alone, values unescaped ("a=x&y=z&b=2"). With
// key "abc" it adds "&sign=" and md5 of the string plus "&abc". An empty map with a key still
// signs: the string is empty, so the plain is "&sign=" + md5("&abc"). An empty map with no key
// gives "".
INSTANTIATE_TEST_SUITE_P(
    Cases, Signature,
    ::testing::Values(SignatureCase{"NoKey", {}, {{u"b"_s, 2}, {u"a"_s, u"x&y=z"_s}}, u"a=x&y=z&b=2"_s},
                      SignatureCase{"WithKey",
                                    u"abc"_s,
                                    {{u"b"_s, 2}, {u"a"_s, 1}},
                                    u"a=1&b=2&sign="_s + md5(u"a=1&b=2&abc"_s)},
                      SignatureCase{"AbsentDictionaryWithKey", u"abc"_s, {}, u"&sign="_s + md5(u"&abc"_s)},
                      SignatureCase{"AbsentDictionaryNoKey", {}, {}, u""_s}),
    [](const auto &info) { return std::string(info.param.name); });

// The client signs with one key and the server checks with another. The server marks the signature
// invalid and answers code 1011, which the parser hands to the callback.
TEST_F(Envelope, BadSignatureIsAnsweredWithTheSignatureCode) {
    signIn(u"sid"_s, u"client-key"_s, {});
    server.setSigningKey(u"server-key"_s);
    server.reply(u"harlo.erp.scene.is_open"_s, orvotest::ok());

    const Outcome outcome = post({{u"method"_s, u"harlo.erp.scene.is_open"_s}});

    EXPECT_EQ(server.last(u"harlo.erp.scene.is_open"_s).signatureValid, false);
    ASSERT_TRUE(outcome.reply);
    int code = 0;
    OVBaseParser::parserUtilityWithData(*outcome.reply,
                                        [&](int, int c, const QJsonValue &, const QString &) { code = c; });
    EXPECT_EQ(code, 1011);
}

// An enveloped GET puts sid and the other fields in the query string instead of a form body; the
// plain text is the same sorted parameter string.
TEST_F(Envelope, EnvelopedGetCarriesTheFieldsInTheQuery) {
    signIn(u"sid-9"_s, {}, {});
    server.reply(u"harlo.erp.scene.is_open"_s, orvotest::ok());
    Outcome outcome;
    PXNetWorking::getWithUrl(OVInterface::sharedInterface().commonDomain(), false,
                             {{u"method"_s, u"harlo.erp.scene.is_open"_s}}, record(outcome), fail(outcome));
    ASSERT_TRUE(orvotest::waitUntil([&] { return outcome.done(); }));

    const orvotest::RecordedRequest request = server.last(u"harlo.erp.scene.is_open"_s);
    EXPECT_EQ(request.httpMethod, u"GET"_s);
    EXPECT_EQ(request.query.value(u"sid"_s), u"sid-9"_s);
    EXPECT_EQ(request.plain, u"method=harlo.erp.scene.is_open"_s);
    EXPECT_TRUE(outcome.reply);
}

// normalGetWithUrl sends the URL as given: its own query survives, no param field is added,
// nothing is enveloped, and the app agent set by signIn is not used.
TEST_F(Envelope, PlainGetSendsTheUrlAsItIsWithoutEnvelopeOrAppAgent) {
    signIn(u"sid"_s, u"key"_s, u"Agent/1.0.0/OVIOS/1"_s);
    server.route(u"/geocoder/v2/"_s, [](const orvotest::RecordedRequest &) {
        return FakeReply::json(QJsonObject{{u"status"_s, 0}});
    });
    Outcome outcome;
    PXNetWorking::normalGetWithUrl(server.url(u"/geocoder/v2/?ak=K&location=31.2,121.4&output=json"_s), false,
                                   record(outcome), fail(outcome));
    ASSERT_TRUE(orvotest::waitUntil([&] { return outcome.done(); }));

    ASSERT_TRUE(outcome.reply);
    const orvotest::RecordedRequest request = server.last(u"/geocoder/v2/"_s);
    EXPECT_EQ(request.query.value(u"location"_s), u"31.2,121.4"_s);
    EXPECT_FALSE(request.query.contains(u"param"_s));
    EXPECT_FALSE(request.enveloped);
    EXPECT_NE(request.header("User-Agent"), u"Agent/1.0.0/OVIOS/1"_s);
}

// Hold mode keeps the server from answering. The wait ensures all three requests are in flight
// before cancelAllRequest. The cancel empties the task list at once but runs no failure block
// inside the call. The blocks run later, each exactly once, with a cancelled error and no reply.
TEST_F(Envelope, CancelAllEndsThreeRunningRequestsWithOneFailureEach) {
    server.reply(u"harlo.erp.slow"_s, FakeReply::json(orvotest::ok(), FakeReply::Mode::Hold));
    Outcome outcomes[3];
    for (Outcome &outcome : outcomes)
        PXNetWorking::postWithUrl(OVInterface::sharedInterface().commonDomain(), false,
                                  {{u"method"_s, u"harlo.erp.slow"_s}}, record(outcome), fail(outcome));
    ASSERT_TRUE(orvotest::waitUntil([&] { return server.count(u"harlo.erp.slow"_s) == 3; }));
    EXPECT_EQ(PXNetWorking::allTasks().size(), 3);

    PXNetWorking::cancelAllRequest();

    EXPECT_TRUE(PXNetWorking::allTasks().isEmpty());
    for (const Outcome &outcome : outcomes) EXPECT_EQ(outcome.calls, 0);  // never inside the cancel
    ASSERT_TRUE(orvotest::waitUntil([&] {
        return std::all_of(std::begin(outcomes), std::end(outcomes),
                           [](const Outcome &o) { return o.done(); });
    }));
    server.release();
    // A later request's round trip lets any stray answer to the cancelled ones arrive first.
    server.reply(u"harlo.erp.scene.is_open"_s, orvotest::ok());
    EXPECT_TRUE(post({{u"method"_s, u"harlo.erp.scene.is_open"_s}}).reply);
    for (const Outcome &outcome : outcomes) {
        EXPECT_EQ(outcome.calls, 1);
        ASSERT_TRUE(outcome.error);
        EXPECT_TRUE(outcome.error->cancelled);
        EXPECT_FALSE(outcome.reply);
    }
    EXPECT_TRUE(PXNetWorking::allTasks().isEmpty());
}

// The request is started from a pool thread. The success block must still run on the application's
// main thread. waitForDone lets the pool task finish before the task list is checked.
TEST_F(Envelope, RequestsStartedOnAnotherThreadRunAndEndOnTheMainThread) {
    server.reply(u"harlo.erp.scene.is_open"_s, orvotest::ok());
    std::atomic<bool> ended{false};
    std::atomic<bool> endedOnMain{false};
    QThreadPool::globalInstance()->start([&] {
        PXNetWorking::postWithUrl(
            OVInterface::sharedInterface().commonDomain(), false,
            {{u"method"_s, u"harlo.erp.scene.is_open"_s}},
            [&](const QByteArray &) {
                endedOnMain = QThread::currentThread() == qApp->thread();
                ended = true;
            },
            [&](const platform::net::Error &) { ended = true; });
    });
    ASSERT_TRUE(orvotest::waitUntil([&] { return ended.load(); }));
    EXPECT_TRUE(endedOnMain);
    EXPECT_EQ(server.count(u"harlo.erp.scene.is_open"_s), 1);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(orvotest::waitUntil([] { return PXNetWorking::allTasks().isEmpty(); }));
}

// An HTTP 500 and a dropped connection each reach the failure block exactly once with a
// non-cancelled error, and neither leaves a task.
TEST_F(Envelope, TransportFailuresReachTheFailureBlockUncancelled) {
    server.reply(u"harlo.erp.broken"_s, FakeReply::httpError(500));
    server.reply(u"harlo.erp.dropped"_s, FakeReply::dropped());
    for (const QString &method : {u"harlo.erp.broken"_s, u"harlo.erp.dropped"_s}) {
        SCOPED_TRACE(method.toStdString());
        const Outcome outcome = post({{u"method"_s, method}});
        ASSERT_TRUE(outcome.error);
        EXPECT_FALSE(outcome.error->cancelled);
        EXPECT_EQ(outcome.calls, 1);
    }
    EXPECT_TRUE(PXNetWorking::allTasks().isEmpty());
}

}  // namespace

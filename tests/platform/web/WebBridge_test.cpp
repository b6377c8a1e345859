/*
 * Tests for WebBridge, which connects `orvo.call(name, payload, callback)` in a page to a native
 * handler registered by name. The handler gets a Message with the body and the calling document's
 * URL, and it answers through a Responder, whose value reaches the page's callback. The fixture
 * creates the bridge, serves `kPage`, whose `ask` helper records each answer in `window.answers`,
 * and tests poll that array. The cases cover payload types, a single answer per call, calls made
 * during loading, main-frame-only exposure, stale answers across navigation, and answering after
 * the view is destroyed.
 */
#include "platform/web/WebBridge.h"
#include "WebViewFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;
using platform::WebBridge;

namespace {

// The page keeps every answer it gets in window.answers, as JSON texts ("undefined" for no value).
constexpr auto kPage = R"HTML(<html><head><title>bridge</title><script>
window.answers = [];
window.ask = function (name, payload) {
    orvo.call(name, payload, function (answer) {
        window.answers.push(answer === undefined ? 'undefined' : JSON.stringify(answer));
    });
};
</script></head><body><iframe id='frame' srcdoc='<p>frame</p>'></iframe></body></html>)HTML";

class WebBridgeTest : public orvotest::WebViewFixture {
protected:
    // The page is served here but not loaded, so each test registers its handlers first and then
    // loads `url` itself.
    void SetUp() override {
        WebViewFixture::SetUp();
        bridge = new WebBridge(view.get());
        url = page(u"/bridge"_s, kPage);
    }

    QStringList answers() { return orvotest::evaluate(view.get(), u"window.answers"_s).toStringList(); }
    // The wait passes at `count` or more answers; the tests then compare the full list to catch
    // any extra ones.
    bool waitForAnswers(int count) {
        return orvotest::waitForScript(view.get(), u"window.answers.length >= %1"_s.arg(count));
    }

    WebBridge *bridge = nullptr;
    QUrl url;
};

struct PayloadCase {
    const char *name;
    const char *script;   // the payload as the page writes it
    QJsonValue expected;  // what the handler receives
};

// Gives the parameterised test a readable case name in failure messages instead of a byte dump of
// the struct.
void PrintTo(const PayloadCase &c, std::ostream *os) {
    *os << c.name;
}

class WebBridgePayloadTest : public WebBridgeTest, public ::testing::WithParamInterface<PayloadCase> {};

TEST_P(WebBridgePayloadTest, TheHandlerGetsWhatThePageSentAndThePageGetsTheAnswer) {
    std::vector<WebBridge::Message> received;
    bridge->registerHandler(u"echo"_s,
                            [&](const WebBridge::Message &message, const WebBridge::Responder &respond) {
                                received.push_back(message);
                                // Echoing the body back checks both directions of the round trip
                                // with the same value.
                                respond(message.body);
                            });
    ASSERT_TRUE(orvotest::loadAndWait(view.get(), url));

    orvotest::evaluate(view.get(), u"ask('echo', %1)"_s.arg(QString::fromUtf8(GetParam().script)));

    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].body, GetParam().expected);
    EXPECT_EQ(received[0].documentUrl, url);
    // QJsonDocument holds only an object or an array, so the expected value is wrapped in an
    // array, serialised compactly, and stripped of its brackets; for example, 42 gives "[42]" and
    // then "42". An undefined value instead matches the page's own 'undefined' text.
    const QString expectedAnswer =
        GetParam().expected.isUndefined()
            ? u"undefined"_s
            : QString::fromUtf8(QJsonDocument(QJsonArray{GetParam().expected}).toJson(QJsonDocument::Compact))
                  .mid(1)
                  .chopped(1);
    EXPECT_EQ(answers(), QStringList{expectedAnswer});
}

INSTANTIATE_TEST_SUITE_P(
    Payloads, WebBridgePayloadTest,
    ::testing::Values(PayloadCase{"Text", "'{\"method\":\"a\"}'", QJsonValue(u"{\"method\":\"a\"}"_s)},
                      PayloadCase{"ChineseText", "'扫码'", QJsonValue(u"扫码"_s)},
                      PayloadCase{"Object", "({a: 1, b: [true, null]})",
                                  QJsonObject{{u"a"_s, 1}, {u"b"_s, QJsonArray{true, QJsonValue::Null}}}},
                      PayloadCase{"Number", "42", QJsonValue(42)},
                      PayloadCase{"Null", "null", QJsonValue(QJsonValue::Null)},
                      PayloadCase{"Nothing", "undefined", QJsonValue(QJsonValue::Undefined)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WebBridgeTest, AnswersWithoutAValueAndOnlyOnce) {
    bridge->registerHandler(u"twice"_s, [](const WebBridge::Message &, const WebBridge::Responder &respond) {
        // The first respond delivers an answer with no value; the second must be ignored.
        respond(QJsonValue::Undefined);
        respond(u"second"_s);
    });
    bridge->registerHandler(
        u"marker"_s, [](const WebBridge::Message &, const WebBridge::Responder &respond) { respond(1); });
    ASSERT_TRUE(orvotest::loadAndWait(view.get(), url));

    // 'nobody' has no handler, and the test expects no answer for it, so only two answers ever
    // arrive.
    orvotest::evaluate(view.get(), u"ask('twice'); ask('nobody'); ask('marker')"_s);

    // Answers come back in order, so once the marker's is in, no other can follow.
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(answers(), (QStringList{u"undefined"_s, u"1"_s}));
}

TEST_F(WebBridgeTest, CallsMadeWhileThePageLoadsAreDelivered) {
    int calls = 0;
    bridge->registerHandler(u"early"_s, [&](const WebBridge::Message &, const WebBridge::Responder &respond) {
        ++calls;
        respond(u"ok"_s);
    });
    // The call runs in the head script while the document is still loading, so `orvo` must already
    // exist at that point.
    const QUrl early = page(u"/early"_s, R"HTML(<html><head><script>
        window.answers = [];
        orvo.call('early', null, function (answer) { window.answers.push(answer); });
        </script></head><body></body></html>)HTML");

    ASSERT_TRUE(orvotest::loadAndWait(view.get(), early));

    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answers(), QStringList{u"ok"_s});
}

TEST_F(WebBridgeTest, OnlyTheMainFrameGetsTheBridgeAndThePageNeverSeesTheChannel) {
    int calls = 0;
    bridge->registerHandler(u"echo"_s,
                            [&](const WebBridge::Message &, const WebBridge::Responder &) { ++calls; });
    ASSERT_TRUE(orvotest::loadAndWait(view.get(), url));
    // Waiting for the frame's document to complete ensures its window exists before `orvo` is
    // checked on it.
    ASSERT_TRUE(orvotest::waitForScript(
        view.get(), u"document.getElementById('frame').contentDocument.readyState === 'complete'"_s));

    EXPECT_EQ(orvotest::evaluate(view.get(), u"typeof window.orvo"_s).toString(), u"object"_s);
    EXPECT_EQ(orvotest::evaluate(view.get(), u"typeof document.getElementById('frame').contentWindow.orvo"_s)
                  .toString(),
              u"undefined"_s);
    // The page sees only `orvo`; neither `qt` nor `QWebChannel` is exposed to its scripts.
    EXPECT_EQ(orvotest::evaluate(view.get(), u"typeof window.qt"_s).toString(), u"undefined"_s);
    EXPECT_EQ(orvotest::evaluate(view.get(), u"typeof window.QWebChannel"_s).toString(), u"undefined"_s);
    // A frame that fakes the page's event reaches nobody: the bridge listens on the main document only.
    orvotest::evaluate(view.get(),
                       uR"(document.getElementById('frame').contentDocument.dispatchEvent(
        new CustomEvent('orvo:call', {detail: JSON.stringify({id: 1, name: 'echo'})})))"_s);
    // The marker's answer arriving shows the faked event has had its turn, so `calls` can be
    // checked as final.
    bridge->registerHandler(
        u"marker"_s, [](const WebBridge::Message &, const WebBridge::Responder &respond) { respond(0); });
    orvotest::evaluate(view.get(), u"ask('marker')"_s);
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(calls, 0);
}

TEST_F(WebBridgeTest, AnAnswerMeantForAnEarlierDocumentNeverReachesTheNextOne) {
    WebBridge::Responder late;
    bridge->registerHandler(
        u"hold"_s, [&](const WebBridge::Message &, const WebBridge::Responder &respond) { late = respond; });
    bridge->registerHandler(u"marker"_s, [](const WebBridge::Message &, const WebBridge::Responder &respond) {
        respond(u"marker"_s);
    });
    ASSERT_TRUE(orvotest::loadAndWait(view.get(), url));
    orvotest::evaluate(view.get(), u"ask('hold')"_s);
    ASSERT_TRUE(orvotest::waitUntil([&] { return bool(late); }));

    // The next page listens for raw 'orvo:answer' events on its document, so it would see any
    // answer delivered to it, the stale one included.
    const QUrl next = page(u"/next"_s, R"HTML(<html><head><script>
        window.answers = [];
        document.addEventListener('orvo:answer', function (event) { window.answers.push(event.detail); });
        </script></head><body></body></html>)HTML");
    ASSERT_TRUE(orvotest::loadAndWait(view.get(), next));
    // `late` belongs to the first document; the marker call after it acts as a barrier, because
    // answers arrive in order.
    late(u"secret"_s);
    orvotest::evaluate(view.get(), u"orvo.call('marker')"_s);

    ASSERT_TRUE(waitForAnswers(1));
    const QStringList seen = answers();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(u"marker"_s));
}

TEST_F(WebBridgeTest, AnsweringAfterTheViewHasGoneDoesNothing) {
    WebBridge::Responder late;
    bridge->registerHandler(
        u"hold"_s, [&](const WebBridge::Message &, const WebBridge::Responder &respond) { late = respond; });
    ASSERT_TRUE(orvotest::loadAndWait(view.get(), url));
    orvotest::evaluate(view.get(), u"ask('hold')"_s);
    ASSERT_TRUE(orvotest::waitUntil([&] { return bool(late); }));

    // The view is destroyed before responding; the test passes if calling the stored responder
    // then returns without crashing.
    view.reset();
    late(u"nobody listens"_s);
}

}  // namespace

/*
 * Exercises the calls a page makes to the app over the web bridge: fetching the session, echoing a
 * date, going back, sending signed requests and opening the scanner. It also checks what the
 * page's way back closes and which pages may use the bridge at all. Each test opens a page from
 * the fixture's organiser server and posts named calls with ask. It reads the page's reply under
 * each key with waitForAnswer and answer, where a null answer means the page got none. Requests
 * the app sent are read back from the fake server.
 */
#include "WebScreenFixture.h"
#include "support/ScopedEnvironment.h"
#include "support/SentRequests.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseParser.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "platform/foundation/Leave.h"
#include "platform/ui/Button.h"
#include "tickets/HLBarScanController.h"

#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;
using orvotest::jsonText;

namespace {

class HLWebViewHandlersTest : public orvotest::WebScreenFixture {};

TEST_F(HLWebViewHandlersTest, FetchSessionAnswersTheSignedInUsersSid) {
    HLWebViewController *web = open(bridgePage());

    // The argument the page passes is ignored; the answer is the signed-in user's sid as JSON
    // text.
    ask(web, u"sid"_s, u"hlFetchSession"_s, u"'ignored'"_s);

    ASSERT_TRUE(waitForAnswer(web, u"sid"_s));
    EXPECT_EQ(answer(web, u"sid"_s), u"\"sid-7f3a\""_s);
}

TEST_F(HLWebViewHandlersTest, DatePickerAndNavBackAnswerWhatThePageSent) {
    HLWebViewController *web = open(bridgePage());

    // The date picker call answers with the object the page sent, compared as parsed JSON so key
    // order does not matter.
    ask(web, u"date"_s, u"jsMethod_date_time_Picker"_s, u"{time: '2026-12-13', n: 2}"_s);
    ASSERT_TRUE(waitForAnswer(web, u"date"_s));
    EXPECT_EQ(QJsonDocument::fromJson(answer(web, u"date"_s).toUtf8()).object(),
              (QJsonObject{{u"time"_s, u"2026-12-13"_s}, {u"n"_s, 2}}));

    // Going back answers with the page's own text and then leaves the screen, so after settling,
    // home is on top.
    ask(web, u"back"_s, u"hlWebJSMethodOfNavBack"_s, u"'再见'"_s);
    ASSERT_TRUE(waitForAnswer(web, u"back"_s));
    EXPECT_EQ(answer(web, u"back"_s), u"\"再见\""_s);
    settle();
    EXPECT_EQ(navigation().topViewController(), home);
}

TEST_F(HLWebViewHandlersTest, SendRequestPostsThePagesJsonThroughTheSignedEnvelope) {
    // The user's skey and the server's signing key match, so the server can check the envelope's
    // signature.
    orvoUser()->skey = u"skey-42"_s;
    server.setSigningKey(u"skey-42"_s);
    const QJsonObject reply =
        orvotest::ok(QJsonObject{{u"rows"_s, QJsonArray{1, 2}}, {u"name"_s, u"张三"_s}});
    server.reply(u"harlo.erp.order.look_order"_s, reply);
    HLWebViewController *web = open(bridgePage());

    // The page sends JSON text naming the method, and the other fields become request parameters.
    // The number 12 arrives as the text 12, and the keyword keeps its space and plus. The sid
    // travels in the envelope's form.
    ask(web, u"r"_s, u"hlSendRequest"_s,
        u"JSON.stringify({method: 'harlo.erp.order.look_order', fair_id: 12, keyword: '张三 138+1'})"_s);

    ASSERT_TRUE(waitForAnswer(web, u"r"_s));
    const orvotest::RecordedRequest sent = server.last(u"harlo.erp.order.look_order"_s);
    EXPECT_TRUE(sent.enveloped);
    EXPECT_EQ(sent.signatureValid, true);
    EXPECT_EQ(sent.form.value(u"sid"_s), u"sid-7f3a"_s);
    EXPECT_EQ(sent.params.value(u"fair_id"_s), u"12"_s);
    EXPECT_EQ(sent.params.value(u"keyword"_s), u"张三 138+1"_s);
    // The reply's text exactly as the server sent it.
    EXPECT_EQ(answer(web, u"r"_s), jsonText(QString::fromUtf8(FakeReply::json(reply).body)));
}

TEST_F(HLWebViewHandlersTest, SendRequestHandsOverEveryReplyUnparsedAndNeverEndsTheSignIn) {
    int signInEnded = 0;
    // The handler counts into a local by reference, which is why it is cleared again before the
    // test returns.
    OVBaseParser::setSignInEndedHandler([&](const QString &) { ++signInEnded; });
    // Code 1005 is the reply under test: the page must get it as text, and the sign-in-ended
    // handler must not run.
    const QJsonObject expired = orvotest::failure(1005, u"登录已过期"_s);
    server.reply(u"harlo.erp.order.expired"_s, expired);
    HLWebViewController *web = open(bridgePage());

    ask(web, u"r"_s, u"hlSendRequest"_s, u"'{\"method\":\"harlo.erp.order.expired\"}'"_s);

    ASSERT_TRUE(waitForAnswer(web, u"r"_s));
    EXPECT_EQ(answer(web, u"r"_s), jsonText(QString::fromUtf8(FakeReply::json(expired).body)));
    EXPECT_EQ(signInEnded, 0);
    OVBaseParser::setSignInEndedHandler({});
}

// payload is JavaScript source for the call's argument; answer is compared with the page's answer
// text, where "" is an empty string and undefined means the page got no value.
struct SendCase {
    const char *name;
    const char *payload;  // as the page writes it
    FakeReply reply;
    const char *answer;  // JSON text of what the page receives
};

void PrintTo(const SendCase &c, std::ostream *os) {
    *os << c.name;
}

class HLWebViewSendRequestTest : public orvotest::WebScreenFixture,
                                 public ::testing::WithParamInterface<SendCase> {};

// A call without parameters carries no "method": the server files it under the empty method name.
TEST_P(HLWebViewSendRequestTest, AnswersTheReplyTextOrNothing) {
    // Both the named method and the empty method name are served, so the case passes whichever of
    // the two the call is sent under.
    server.handle(u"harlo.erp.order.any"_s,
                  [&](const orvotest::RecordedRequest &) { return GetParam().reply; });
    server.handle(QString(), [&](const orvotest::RecordedRequest &) { return GetParam().reply; });
    HLWebViewController *web = open(bridgePage());

    ask(web, u"r"_s, u"hlSendRequest"_s, QString::fromUtf8(GetParam().payload));

    ASSERT_TRUE(waitForAnswer(web, u"r"_s));
    EXPECT_EQ(answer(web, u"r"_s), QString::fromUtf8(GetParam().answer));
    const QList<orvotest::RecordedRequest> sent = server.requests();
    // Exactly one request reaches the API path in every case, the dropped reply included.
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                            [](const auto &r) { return r.path == orvotest::FakeOrganiserServer::apiPath(); }),
              1);
}

// A reply of just these bytes, with every other field at FakeReply's defaults.
FakeReply plainReply(const QByteArray &body) {
    FakeReply reply;
    reply.body = body;
    return reply;
}

// A dropped transport answers an empty string, and a body that is not UTF-8 answers undefined. A
// JavaScript object or text that is not JSON still gets the reply text back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Replies, HLWebViewSendRequestTest,
    ::testing::Values(SendCase{"TransportFailure", "'{\"method\":\"harlo.erp.order.any\"}'",
                               FakeReply::dropped(), "\"\""},
                      SendCase{"ReplyThatIsNotUtf8", "'{\"method\":\"harlo.erp.order.any\"}'",
                               plainReply("{\"code\":\"0\xff\"}"), "undefined"},
                      SendCase{"ObjectInsteadOfText", "({method: 'harlo.erp.order.any'})",
                               plainReply("{\"code\":1}"), "\"{\\\"code\\\":1}\""},
                      SendCase{"TextThatIsNotJson", "'method=harlo.erp.order.any'",
                               plainReply("{\"code\":2}"), "\"{\\\"code\\\":2}\""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HLWebViewHandlersTest, ACallWithoutParametersSendsNoMethod) {
    // Only the empty method name is served, because an object argument must not be read for its
    // method field.
    server.reply(QString(), orvotest::failure(404, u"no method"_s));
    HLWebViewController *web = open(bridgePage());

    ask(web, u"r"_s, u"hlSendRequest"_s, u"({method: 'harlo.erp.order.any'})"_s);

    ASSERT_TRUE(waitForAnswer(web, u"r"_s));
    // The method inside the object is never sent, and the enveloped request carries no parameters.
    EXPECT_TRUE(orvotest::nothingSent(server, u"harlo.erp.order.any"_s));
    const orvotest::RecordedRequest sent = server.last(QString());
    EXPECT_TRUE(sent.enveloped);
    EXPECT_TRUE(sent.params.isEmpty());
}

TEST_F(HLWebViewHandlersTest, ScannerHandsTheScannedTextToThePageAndCloses) {
    HLWebViewController *web = open(bridgePage());

    // The scanner opens on the same stack, set up with the web page scan type and showing its
    // title.
    ask(web, u"scan"_s, u"hlScanner"_s);

    ASSERT_TRUE(waitFor([&] { return top<HLBarScanController>() != nullptr; }));
    settle();
    HLBarScanController *scanner = top<HLBarScanController>();
    EXPECT_EQ(scanner->codeScanFromType, scanTypeCode(ScanType::WebPage));
    EXPECT_EQ(scanner->topBarTitle, u"扫码"_s);
    EXPECT_TRUE(ui.showsText(u"扫码"_s));

    // Finishing a scan pops back to the web screen and answers the scanned text as a JSON string.
    scanner->didFinishScan(u"T2026-0001"_s);
    settle();

    EXPECT_EQ(navigation().topViewController(), web);
    ASSERT_TRUE(waitForAnswer(web, u"scan"_s));
    EXPECT_EQ(answer(web, u"scan"_s), u"\"T2026-0001\""_s);
}

TEST_F(HLWebViewHandlersTest, LeavingTheScannerByItsBackButtonAnswersNothing) {
    HLWebViewController *web = open(bridgePage());
    ask(web, u"scan"_s, u"hlScanner"_s);
    ASSERT_TRUE(waitFor([&] { return top<HLBarScanController>() != nullptr; }));
    settle();

    // Leaving by the scanner's own back button returns to the web screen with no answer.
    ui.tap(top<HLBarScanController>()->backButton);
    settle();

    EXPECT_EQ(navigation().topViewController(), web);
    ASSERT_NO_FATAL_FAILURE(waitForMarker(web));
    EXPECT_TRUE(answer(web, u"scan"_s).isNull());
}

TEST_F(HLWebViewHandlersTest, AScannedWebAddressOpensAnotherWebScreenAndAnswersNothing) {
    HLWebViewController *web = open(bridgePage());
    ask(web, u"scan"_s, u"hlScanner"_s);
    ASSERT_TRUE(waitFor([&] { return top<HLBarScanController>() != nullptr; }));
    settle();
    // The scheme is upper-cased, so recognising a web address must not depend on its case; the new
    // screen keeps the address exactly as scanned.
    const QString address = server.url(u"/web/second.html"_s).replace(u"https"_s, u"HTTPS"_s);

    top<HLBarScanController>()->didFinishScan(address);
    settle();

    HLWebViewController *second = top<HLWebViewController>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, web);
    EXPECT_EQ(second->url(), address);
    // The four are home, the first web screen, the scanner and the new web screen, so the scanner
    // stays under the screen it opened.
    EXPECT_EQ(navigation().viewControllers().size(), 4);
    ASSERT_NO_FATAL_FAILURE(waitForMarker(web));
    EXPECT_TRUE(answer(web, u"scan"_s).isNull());
}

// A page that sends a call and goes back in one script sends it once, whichever it asks first; the
// answer has no page left to reach.
TEST_F(HLWebViewHandlersTest, ACallPostedWithTheWayBackStillReachesTheServerOnce) {
    server.reply(u"harlo.erp.order.look_order"_s, orvotest::ok());
    const QString send = u"ask('r', 'hlSendRequest', JSON.stringify({method: 'harlo.erp.order.look_order'}));"_s;
    const QString back = u"ask('back', 'hlWebJSMethodOfNavBack', 'bye');"_s;
    // Both orders run against the same server, so the count is taken before each pass and must
    // rise by exactly one.
    for (const bool backFirst : {false, true}) {
        SCOPED_TRACE(backFirst ? "back first" : "call first");
        const int before = server.count(u"harlo.erp.order.look_order"_s);
        HLWebViewController *web = open(bridgePage());

        orvotest::evaluate(web->webView(), backFirst ? back + send : send + back);

        // Waits for the one request, then settles and checks again that no second copy followed.
        ASSERT_TRUE(waitFor([&] { return server.count(u"harlo.erp.order.look_order"_s) == before + 1; }));
        settle();
        EXPECT_EQ(navigation().topViewController(), home);
        EXPECT_EQ(server.count(u"harlo.erp.order.look_order"_s), before + 1);
    }
}

// The page's way back closes its own screen: what the page opened over it goes with it, a screen it did
// not open stays.
enum class Cover { Nothing, PagesScanner, WebScreenTheScannerOpened, ScreenThePageDidNotOpen };

// One case: its gtest name and what covers the web screen when the page asks to go back.
struct BackCase {
    const char *name;
    Cover cover;
};

void PrintTo(const BackCase &c, std::ostream *os) {
    *os << c.name;
}

class HLWebViewBackTest : public orvotest::WebScreenFixture, public ::testing::WithParamInterface<BackCase> {};

TEST_P(HLWebViewBackTest, ClosesItsOwnScreenAndWhatThePageOpenedOverIt) {
    HLWebViewController *web = open(bridgePage());
    // Set only when the test itself pushes a screen, which must survive the way back.
    platform::ViewController *other = nullptr;
    // In both scanner cases the scanner is opened through the page, so it counts as opened by the
    // page.
    if (GetParam().cover != Cover::Nothing && GetParam().cover != Cover::ScreenThePageDidNotOpen) {
        ask(web, u"scan"_s, u"hlScanner"_s);
        ASSERT_TRUE(waitFor([&] { return top<HLBarScanController>() != nullptr; }));
        settle();
    }
    if (GetParam().cover == Cover::WebScreenTheScannerOpened) {
        top<HLBarScanController>()->didFinishScan(server.url(u"/web/second.html"_s));
        settle();
        ASSERT_TRUE(top<HLWebViewController>() && top<HLWebViewController>() != web);
    }
    if (GetParam().cover == Cover::ScreenThePageDidNotOpen) {
        other = new platform::ViewController();
        navigation().pushViewController(other, true);
        settle();
    }
    // Going back may destroy the screen, so it is watched through a QPointer; the wait ends on
    // either its destruction or platform::hasLeft.
    const QPointer<HLWebViewController> watched(web);

    ask(web, u"back"_s, u"hlWebJSMethodOfNavBack"_s, u"'bye'"_s);

    ASSERT_TRUE(waitFor([&] { return !watched || platform::hasLeft(watched); }));
    settle();
    // Only home remains, or home and the screen the test pushed, so the page's screen left
    // together with everything it opened over itself.
    const QList<platform::ViewController *> expected =
        other ? QList<platform::ViewController *>{home, other} : QList<platform::ViewController *>{home};
    EXPECT_EQ(navigation().viewControllers(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Covers, HLWebViewBackTest,
    ::testing::Values(BackCase{"OnTop", Cover::Nothing}, BackCase{"UnderThePagesScanner", Cover::PagesScanner},
                      BackCase{"UnderAWebScreenTheScannerOpened", Cover::WebScreenTheScannerOpened},
                      BackCase{"UnderAScreenThePageDidNotOpen", Cover::ScreenThePageDidNotOpen}),
    [](const auto &info) { return std::string(info.param.name); });

// A plain-http server: no certificate, same address as the organiser's.
class PlainServer {
public:
    // Serves the bridge page over plain HTTP on the loopback address.
    PlainServer() {
        server_.route(u"/web/bridge.html"_s, [] {
            return QHttpServerResponse("text/html; charset=utf-8", QByteArray(orvotest::kBridgePage));
        });
        port_ = server_.listen(QHostAddress::LocalHost);
    }
    QUrl url() const { return QUrl(u"http://127.0.0.1:%1/web/bridge.html"_s.arg(port_)); }

private:
    QHttpServer server_;
    quint16 port_ = 0;
};

// Three ways to differ from the organiser: a host name instead of the address, plain http, or a
// second https server on another port.
enum class Origin { OtherHostName, PlainHttp, OtherPort };

struct OriginCase {
    const char *name;
    Origin origin;
};

void PrintTo(const OriginCase &c, std::ostream *os) {
    *os << c.name;
}

class HLWebViewForeignPageTest : public orvotest::WebScreenFixture,
                                 public ::testing::WithParamInterface<OriginCase> {};

TEST_P(HLWebViewForeignPageTest, GetsNoSessionNoScannerAndSendsNothing) {
    PlainServer plain;
    // A second organiser-style server with the same certificate, so that only the port sets it
    // apart.
    orvotest::FakeOrganiserServer otherPort(orvotest::TestCertificates::shared().organiser, 0, false);
    otherPort.route(u"/web/bridge.html"_s,
                    [](const orvotest::RecordedRequest &) { return FakeReply::page(orvotest::kBridgePage); });
    QUrl url;
    switch (GetParam().origin) {
        case Origin::OtherHostName:
            // localhost reaches the same server, but under a different host name.
            url = bridgePage(u"localhost"_s);
            break;
        case Origin::PlainHttp:
            url = plain.url();
            break;
        case Origin::OtherPort:
            url = QUrl(otherPort.url(u"/web/bridge.html"_s));
            break;
    }
    server.reply(u"harlo.erp.order.look_order"_s, orvotest::ok());
    HLWebViewController *web = open(url);

    // All three bridge calls are asked. None may answer, nothing may reach either server, and no
    // scanner may open over the screen.
    ask(web, u"sid"_s, u"hlFetchSession"_s);
    ask(web, u"r"_s, u"hlSendRequest"_s, u"'{\"method\":\"harlo.erp.order.look_order\"}'"_s);
    ask(web, u"scan"_s, u"hlScanner"_s);
    ASSERT_NO_FATAL_FAILURE(waitForMarker(web));

    EXPECT_TRUE(answer(web, u"sid"_s).isNull());
    EXPECT_TRUE(answer(web, u"r"_s).isNull());
    EXPECT_TRUE(answer(web, u"scan"_s).isNull());
    EXPECT_TRUE(orvotest::nothingSent(server, u"harlo.erp.order.look_order"_s));
    EXPECT_TRUE(orvotest::nothingSent(otherPort, u"harlo.erp.order.look_order"_s));
    EXPECT_EQ(navigation().topViewController(), web);
}

INSTANTIATE_TEST_SUITE_P(Origins, HLWebViewForeignPageTest,
                         ::testing::Values(OriginCase{"OtherHostName", Origin::OtherHostName},
                                           OriginCase{"PlainHttp", Origin::PlainHttp},
                                           OriginCase{"OtherPort", Origin::OtherPort}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(HLWebViewOrganiserPage, OnlyHttpsOnTheOrganisersOwnHostAndPort) {
    orvotest::FakeOrganiserServer server;
    const QString port = QString::number(server.port());
    struct Case {
        QString url;
        bool organiser;
    };
    // Only https with exactly the fake server's host and port counts, whatever the path, query or
    // fragment. Dropping the port means the default port, which is not the server's. A host that
    // merely begins with the address, user info with another address, about:blank and an empty URL
    // all fail.
    const Case cases[] = {
        {u"https://127.0.0.1:%1/web/page.html"_s.arg(port), true},
        {u"https://127.0.0.1:%1/ovapi/"_s.arg(port), true},
        {u"https://127.0.0.1:%1/web/page.html?x=1#y"_s.arg(port), true},
        {u"http://127.0.0.1:%1/web/page.html"_s.arg(port), false},
        {u"https://localhost:%1/web/page.html"_s.arg(port), false},
        {u"https://127.0.0.1/web/page.html"_s, false},
        {u"https://127.0.0.1.evil.example:%1/"_s.arg(port), false},
        {u"https://user@127.0.0.2:%1/"_s.arg(port), false},
        {u"about:blank"_s, false},
        {QString(), false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(HLWebViewController::isOrganiserPage(QUrl(c.url)), c.organiser) << c.url.toStdString();
    }
}

// The organiser's own hosts answer on the default port: an address whose port does not read names no port,
// which must not pass for that default.
TEST(HLWebViewOrganiserPage, AnAddressThatDoesNotReadIsNoOrganiserPage) {
    // The site root names no port, so pages on it use the default https port and must pass.
    const QString root = u"https://erp.harlo.example"_s;
    {
        // Sets the variable for this block only; initDomain reads it again so the check sees the
        // new root.
        orvotest::ScopedEnvironment siteRoot("ORVO_SITE_ROOT", root.toUtf8());
        OVInterface::sharedInterface().initDomain();
        EXPECT_TRUE(HLWebViewController::isOrganiserPage(QUrl(root + u"/web/page.html"_s)));
        // A non-ASCII character after the digits, a letter alone, or a trailing space each leave a
        // port that does not read.
        for (const QString &url : {root + u":44\u05d0/web/page.html"_s, root + u":x/"_s, root + u":443 /"_s})
            EXPECT_FALSE(HLWebViewController::isOrganiserPage(QUrl(url))) << url.toStdString();
    }
    // The block has restored the environment, so the domain is read once more for the tests that
    // follow.
    OVInterface::sharedInterface().initDomain();
}

}  // namespace

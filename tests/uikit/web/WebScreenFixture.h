#pragma once

#include "support/AppFixture.h"
#include "support/FakeOrganiserServer.h"
#include "support/WebTesting.h"

#include "account/GeneralProperty.h"
#include "platform/web/WebView.h"
#include "tickets/OVTicketsOpeners.h"
#include "uikit/HLWebViewController.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace orvotest {

// The page every web-screen test loads: it calls a handler with ask(key, name, payload) and keeps the
// answer in window.answers[key] as JSON text ("undefined" for an answer without a value); a key that
// never got an answer stays absent.
inline constexpr auto kBridgePage = R"HTML(<html><head><title>订单簿</title><script>
window.answers = {};
window.ask = function (key, name, payload) {
    orvo.call(name, payload, function (answer) {
        window.answers[key] = answer === undefined ? 'undefined' : JSON.stringify(answer);
    });
};
window.pageReady = true;
</script></head><body>
<a id='tel' href='tel:10086'>客服</a>
<a id='blank' href='/web/second.html' target='_blank'>新窗口</a>
</body></html>)HTML";

inline constexpr auto kSecondPage = R"HTML(<html><head><title>第二页</title>
<script>window.pageReady = true;</script></head><body>second</body></html>)HTML";

// A phone window whose root screen pushes web screens, the organiser's fake server with the bridge page,
// and a signed-in user with a sid.
class WebScreenFixture : public AppFixture {
protected:
    static void SetUpTestSuite() { prepareWebEngine(); }

    void SetUp() override {
        AppFixture::SetUp();
        OVTicketsOpeners::registerOpeners();
        home = show(new platform::ViewController());
        serve(QStringLiteral("/web/bridge.html"), kBridgePage);
        serve(QStringLiteral("/web/second.html"), kSecondPage);
        orvoUser()->sid = QStringLiteral("sid-7f3a");
    }

    void TearDown() override {
        orvoUser()->sid.clear();
        orvoUser()->skey.clear();
        AppFixture::TearDown();
    }

    void serve(const QString &path, const QByteArray &html) {
        server.route(path, [html](const RecordedRequest &) { return FakeReply::page(html); });
    }
    QUrl bridgePage(const QString &host = QStringLiteral("127.0.0.1")) const {
        return QUrl(server.url(QStringLiteral("/web/bridge.html"), host));
    }

    // Pushes a web screen for the address onto the root's stack, as the home screen does.
    HLWebViewController *push(const QUrl &url) { return pushed(screenFor(url)); }
    // Pushes a web screen and follows its load until the page has run its scripts and finished loading, so
    // no late progress report of the engine lands in the middle of a test. A load still moving is waited
    // for; one that fails fails the test at once.
    HLWebViewController *open(const QUrl &url) {
        HLWebViewController *web = screenFor(url);
        LoadWatch load(web->webView());
        pushed(web);
        EXPECT_TRUE(load.ended()) << url.toString().toStdString();
        EXPECT_TRUE(
            evaluate(web->webView(), QStringLiteral("window.pageReady === true"), kLoadStallMs).toBool());
        EXPECT_FALSE(web->webView()->isLoading());
        return web;
    }

    void ask(HLWebViewController *web, const QString &key, const QString &name,
             const QString &payloadScript = QStringLiteral("undefined")) {
        evaluate(web->webView(), QStringLiteral("ask('%1', '%2', %3)").arg(key, name, payloadScript));
    }
    bool waitForAnswer(HLWebViewController *web, const QString &key) {
        return waitForScript(web->webView(), QStringLiteral("'%1' in window.answers").arg(key));
    }
    // The answer's JSON text; null when there was none.
    QString answer(HLWebViewController *web, const QString &key) {
        return evaluate(web->webView(), QStringLiteral("window.answers['%1'] || null").arg(key)).toString();
    }
    // Answers come back in the order of the calls: once a later call is answered, an earlier one that
    // has no answer will never get one.
    void waitForMarker(HLWebViewController *web) {
        ask(web, QStringLiteral("marker"), QStringLiteral("jsMethod_date_time_Picker"),
            QStringLiteral("'marker'"));
        ASSERT_TRUE(waitForAnswer(web, QStringLiteral("marker")));
    }

    FakeOrganiserServer server;
    platform::ViewController *home = nullptr;

private:
    static HLWebViewController *screenFor(const QUrl &url) {
        auto *web = new HLWebViewController();
        web->setUrl(url.toString());
        return web;
    }
    HLWebViewController *pushed(HLWebViewController *web) {
        navigation().pushViewController(web, true);
        settle(0.5);
        return web;
    }
};

// A JSON value as the page's JSON.stringify writes it.
inline QString jsonText(const QJsonValue &value) {
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

}  // namespace orvotest

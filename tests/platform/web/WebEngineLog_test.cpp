// What the web engine writes to the log, read from a process of its own: the engine starts once per process
// and its lines go straight to the process's output.
#include "WebViewFixture.h"
#include "support/DisabledTestRun.h"

#include <QProcessEnvironment>

using namespace Qt::StringLiterals;
using orvotest::FakeOrganiserServer;
using orvotest::FakeReply;

namespace {

constexpr auto kPage = "<html><head><title>页</title></head><body>ok</body></html>";

// Started by the test below in a fresh process: one page through the trusted test authority, one through an
// authority nobody trusts.
TEST(WebEngineLog, DISABLED_LoadsATrustedPageAndAStrangersPage) {
    orvotest::prepareWebEngine();
    FakeOrganiserServer trusted;
    const orvotest::TestCertificates stranger = orvotest::TestCertificates::generate();
    FakeOrganiserServer untrusted(stranger.organiser, 0, false);
    for (FakeOrganiserServer *server : {&trusted, &untrusted})
        server->route(u"/page"_s, [](const orvotest::RecordedRequest &) { return FakeReply::page(kPage); });

    platform::WebView view;
    view.setFrame(QRectF(0, 0, 375, 667));
    view.show();
    EXPECT_TRUE(orvotest::loadAndWait(&view, QUrl(trusted.url(u"/page"_s)), 60000));
    EXPECT_FALSE(orvotest::loadAndWait(&view, QUrl(untrusted.url(u"/page"_s)), 60000));
}

TEST(WebEngineLog, ATrustedPageLogsNoCertificateFailureWhileARefusalStillLogs) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child sets the engine's flags afresh, as the app does.
    environment.remove(u"QTWEBENGINE_CHROMIUM_FLAGS"_s);
    const orvotest::DisabledTestRun child =
        orvotest::runDisabledTests(u"WebEngineLog.DISABLED_*"_s, environment, 300000);
    const QString &output = child.output;
    ASSERT_TRUE(child.finished) << output.toStdString();
    ASSERT_EQ(child.exitCode, 0) << output.toStdString();
    ASSERT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
    EXPECT_FALSE(output.contains(u"No matching issuer found"_s)) << output.toStdString();
    EXPECT_FALSE(output.contains(u"handshake failed"_s)) << output.toStdString();
    EXPECT_TRUE(output.contains(u"web page certificate refused: host 127.0.0.1"_s)) << output.toStdString();
}

}  // namespace

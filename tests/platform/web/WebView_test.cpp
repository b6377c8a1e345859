/*
 * Drives platform::WebView through the fixture's shown view, its recording delegate and the
 * organiser's fake server. Each test registers pages with page() or server.route(), loads one with
 * loadAndWait, and then compares what the delegate recorded and what the server counted with what
 * should have happened. They cover titles and progress, the registered user agent, certificate
 * refusals, delegate cancellation, other URL schemes, new windows, frames, failed loads, and the
 * colour shown before the first page is drawn. Script is run with evaluate(), and waitUntil polls
 * until an asynchronous result has arrived.
 */
#include "WebViewFixture.h"
#include "platform/foundation/UserDefaults.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QWebEnginePage>

using namespace Qt::StringLiterals;
using orvotest::FakeOrganiserServer;
using orvotest::TestCertificates;
using platform::WebError;
using platform::WebNavigationPolicy;

namespace {

// An empty subclass so the TEST_F cases below are grouped under the WebViewTest name.
class WebViewTest : public orvotest::WebViewFixture {};

TEST_F(WebViewTest, ShowsAPageOfTheTestAuthorityWithItsTitleAndProgress) {
    // A non-ASCII title, so the check also covers text encoding all the way to title().
    const QUrl url = page(u"/titled"_s, "<html><head><title>订单簿</title></head><body>ok</body></html>");
    // The spies are made before the load so they catch every emission during it.
    QSignalSpy progress(view.get(), &platform::WebView::estimatedProgressChanged);
    QSignalSpy titles(view.get(), &platform::WebView::titleChanged);

    ASSERT_TRUE(orvotest::loadAndWait(view.get(), url));

    EXPECT_EQ(view->url(), url);
    EXPECT_EQ(view->title(), u"订单簿"_s);
    // The last emitted title must agree with the getter, not just some earlier value.
    EXPECT_EQ(titles.last().value(0).toString(), u"订单簿"_s);
    ASSERT_FALSE(progress.isEmpty());
    // The final progress report is exactly 1.0, meaning complete.
    EXPECT_DOUBLE_EQ(progress.last().value(0).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(view->estimatedProgress(), 1.0);
    // One load gives exactly one finish call.
    EXPECT_EQ(delegate.finished, 1);
    EXPECT_TRUE(delegate.failures.empty());
    ASSERT_TRUE(delegate.decidedUrl(url));
    // front() is the first decision, the top-level load of url itself.
    EXPECT_TRUE(delegate.decided.front().targetsMainFrame);
    EXPECT_TRUE(delegate.decided.front().hasTargetFrame);
}

TEST_F(WebViewTest, APageWithoutATitleHasAnEmptyTitle) {
    ASSERT_TRUE(orvotest::loadAndWait(view.get(), page(u"/untitled"_s, "<html><body>ok</body></html>")));
    EXPECT_EQ(view->title(), QString());
}

TEST_F(WebViewTest, SendsTheRegisteredUserAgent) {
    platform::UserDefaults::standard().registerDefaults(
        {{u"UserAgent"_s, u"OrvoWebTest/1.0 (registered)"_s}});
    // The fixture's view was built before the registration, so a new view is made after it. This
    // replaced view has no recording delegate.
    view = std::make_unique<platform::WebView>();

    ASSERT_TRUE(orvotest::loadAndWait(view.get(), page(u"/agent"_s, "<html><body>ok</body></html>")));

    EXPECT_EQ(server.last(u"/agent"_s).header("User-Agent"), u"OrvoWebTest/1.0 (registered)"_s);
    // Overwrites the registration so later tests in the same process do not send this agent.
    platform::UserDefaults::standard().registerDefaults({{u"UserAgent"_s, QString()}});
}

// Parameter for the certificate refusals: which of two bad identities the server presents.
struct RefusedServer {
    const char *name;
    bool strangeAuthority;  // else: the test authority's certificate for another host name
};

void PrintTo(const RefusedServer &s, std::ostream *os) {
    *os << s.name;
}

class WebViewCertificateTest : public orvotest::WebViewFixture,
                               public ::testing::WithParamInterface<RefusedServer> {};

// For either bad identity the load fails, the route is never reached, and exactly one network
// failure is reported.
TEST_P(WebViewCertificateTest, RefusesThePageAndReportsAFailure) {
    const TestCertificates stranger = TestCertificates::generate();
    const auto &identity =
        GetParam().strangeAuthority ? stranger.organiser : TestCertificates::shared().other;
    FakeOrganiserServer refused(identity, 0, false);
    // Stays false unless a request gets past the TLS handshake and reaches the route.
    bool served = false;
    refused.route(u"/page"_s, [&](const orvotest::RecordedRequest &) {
        served = true;
        return orvotest::FakeReply::page("<html><body>secret</body></html>");
    });

    EXPECT_FALSE(orvotest::loadAndWait(view.get(), QUrl(refused.url(u"/page"_s))));

    // The refusal happens before any request is sent, so the page body is never asked for.
    EXPECT_FALSE(served);
    ASSERT_EQ(delegate.failures.size(), 1u);
    EXPECT_EQ(delegate.failures[0].domain, QString::fromLatin1(WebError::kNetworkDomain));
    // Not cancelled: this tells a refused certificate apart from a navigation the delegate
    // cancelled.
    EXPECT_FALSE(delegate.failures[0].isCancelled());
}

INSTANTIATE_TEST_SUITE_P(Servers, WebViewCertificateTest,
                         ::testing::Values(RefusedServer{"UnknownAuthority", true},
                                           RefusedServer{"CertificateForAnotherHost", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(WebViewTest, ANavigationTheDelegateCancelsEndsAsCancelledAndTheViewStays) {
    const QUrl start = page(u"/start"_s, "<html><body><a id='go' href='/blocked'>go</a></body></html>");
    page(u"/blocked"_s, "<html><body>blocked</body></html>");
    ASSERT_TRUE(orvotest::loadAndWait(view.get(), start));
    // Built from the server so that it compares equal to the URL in the delegate's action.
    const QUrl blocked(server.url(u"/blocked"_s));
    // The policy is set only after the start page has loaded, so that load is still allowed.
    delegate.policy = [&](const platform::WebNavigationAction &action) {
        return action.url == blocked ? WebNavigationPolicy::Cancel : WebNavigationPolicy::Allow;
    };

    orvotest::evaluate(view.get(), u"document.getElementById('go').click()"_s);

    ASSERT_TRUE(orvotest::waitUntil([&] { return delegate.decidedUrl(blocked); }));
    // back() is the blocked link's decision, and it must be typed as a link activation.
    EXPECT_EQ(delegate.decided.back().type, platform::WebNavigationAction::Type::LinkActivated);
    // A marker navigation: once it is decided, anything the refused one caused has been reported.
    orvotest::evaluate(view.get(), u"location.hash = 'after'"_s);
    orvotest::waitForScript(view.get(), u"location.hash === '#after'"_s);
    // Zero requests for /blocked: the cancel stopped the navigation before anything reached the
    // network.
    EXPECT_EQ(server.count(u"/blocked"_s), 0);
    EXPECT_EQ(view->url().path(), u"/start"_s);
    // Any failure that is reported must be a cancellation; the loop also passes when none is
    // reported.
    for (const WebError &error : delegate.failures) {
        EXPECT_TRUE(error.isCancelled());
    }
}

TEST_F(WebViewTest, AddressesOfOtherSchemesReachTheDelegateAndAreNeverShown) {
    ASSERT_TRUE(orvotest::loadAndWait(view.get(), page(u"/schemes"_s, "<html><body>schemes</body></html>")));
    // tel is cancelled by the policy below, while the unknown scheme is allowed.
    const QUrl tel(u"tel:10086"_s);
    const QUrl unknown(u"weird:abc"_s);
    delegate.policy = [&](const platform::WebNavigationAction &action) {
        return action.url == tel ? WebNavigationPolicy::Cancel : WebNavigationPolicy::Allow;
    };

    orvotest::evaluate(view.get(), u"location.href = 'tel:10086'"_s);
    // Waiting here lets the tel address be decided before the next assignment starts another
    // navigation.
    ASSERT_TRUE(orvotest::waitUntil([&] { return delegate.decidedUrl(tel); }));
    orvotest::evaluate(view.get(), u"location.href = 'weird:abc'"_s);

    // Allowed by the delegate, but the view has no way to show it.
    ASSERT_TRUE(orvotest::waitUntil([&] {
        // Polls until some failure is CannotShowUrl, the result for the allowed but unshowable
        // address.
        return std::any_of(delegate.failures.begin(), delegate.failures.end(),
                           [](const WebError &e) { return e.code == WebError::CannotShowUrl; });
    }));
    EXPECT_TRUE(delegate.decidedUrl(unknown));
    for (const WebError &error : delegate.failures) {
        // Cancelled failures come from the tel address and are skipped; every other failure must
        // be the framework's CannotShowUrl.
        if (!error.isCancelled()) {
            EXPECT_EQ(error.domain, QString::fromLatin1(WebError::kFrameworkDomain));
            EXPECT_EQ(error.code, WebError::CannotShowUrl);
        }
    }
    // Neither navigation replaced the page on show.
    EXPECT_EQ(view->url().path(), u"/schemes"_s);
}

TEST_F(WebViewTest, ANewWindowIsDecidedWithoutATargetFrameAndHandedToTheDelegate) {
    // server.url only forms the address, so it can be taken before any route exists.
    const QUrl second = QUrl(server.url(u"/second"_s));
    ASSERT_TRUE(orvotest::loadAndWait(
        view.get(),
        page(u"/opener"_s, "<html><body><a id='w' target='_blank' href='/second'>w</a></body></html>")));

    orvotest::evaluate(view.get(), u"document.getElementById('w').click()"_s);

    ASSERT_TRUE(orvotest::waitUntil([&] { return !delegate.newWindows.empty(); }));
    EXPECT_EQ(delegate.newWindows[0].url, second);
    // A new-window action has no target frame in this view.
    EXPECT_FALSE(delegate.newWindows[0].hasTargetFrame);
    ASSERT_TRUE(delegate.decidedUrl(second));
    // The decision for the same address is also made without a target frame.
    EXPECT_FALSE(delegate.decided.back().hasTargetFrame);
    // Nothing loads until the delegate says where.
    EXPECT_EQ(view->url().path(), u"/opener"_s);
    // The server never got a request for /second.
    EXPECT_EQ(server.count(u"/second"_s), 0);
}

TEST_F(WebViewTest, FrameNavigationsAreDecidedAsWell) {
    const QUrl frame = page(u"/frame"_s, "<html><body>frame</body></html>");
    ASSERT_TRUE(orvotest::loadAndWait(
        view.get(), page(u"/framed"_s, "<html><body><iframe src='/frame'></iframe></body></html>")));
    // The iframe's navigation can be decided after the main page reports its finish, so the test
    // polls for it.
    ASSERT_TRUE(orvotest::waitUntil([&] { return delegate.decidedUrl(frame); }));
    const auto it = std::find_if(delegate.decided.begin(), delegate.decided.end(),
                                 [&](const auto &action) { return action.url == frame; });
    // The waitUntil above guarantees the action exists, so it is never end().
    EXPECT_FALSE(it->targetsMainFrame);
}

TEST_F(WebViewTest, AFailedLoadReportsANetworkError) {
    // A port nothing listens on any more.
    QTcpServer probe;
    // The OS picks a free local port; closing the listener right after leaves an address that
    // refuses connections.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QUrl closed(u"https://127.0.0.1:%1/page"_s.arg(probe.serverPort()));
    probe.close();

    EXPECT_FALSE(orvotest::loadAndWait(view.get(), closed));
    ASSERT_FALSE(delegate.failures.empty());
    EXPECT_EQ(delegate.failures.back().domain, QString::fromLatin1(WebError::kNetworkDomain));
    // A refused connection is a real failure, not a cancellation.
    EXPECT_FALSE(delegate.failures.back().isCancelled());
}

TEST_F(WebViewTest, AFailedLoadHasNoTitleNotEvenItsHost) {
    server.route(u"/gone"_s,
                 [](const orvotest::RecordedRequest &) { return orvotest::FakeReply::dropped(); });
    EXPECT_FALSE(orvotest::loadAndWait(view.get(), QUrl(server.url(u"/gone"_s))));
    // Waits until the engine's own page has a title after the failure, so the check below compares
    // against a title that exists but is not passed on.
    ASSERT_TRUE(orvotest::waitUntil([&] { return !view->page()->title().isEmpty(); }));
    EXPECT_EQ(view->title(), QString());
}

// Until the engine has drawn its first page its view would show black: the colour behind the web view stands
// in, and the page takes over once it has loaded.
TEST_F(WebViewTest, TheColourBehindShowsUntilTheFirstPageHasLoaded) {
    // A yellow that differs from the page's blue, so each state can be told apart by one pixel.
    const QColor behind(0xF8, 0xE0, 0x4A);
    platform::View screen;
    screen.setFrame(QRectF(0, 0, 375, 667));
    screen.setBackgroundColor(behind);
    // The view is placed inside screen, so grabbing screen captures both the view and the colour
    // behind it.
    view->setParent(&screen);
    // Declared after screen, so it runs first and hands the view back before screen is destroyed.
    const auto release = qScopeGuard([&] { view->setParent(nullptr); });  // the fixture owns the view
    view->setFrame(screen.bounds());
    screen.show();
    view->show();
    server.route(u"/held"_s, [](const orvotest::RecordedRequest &) {
        orvotest::FakeReply reply = orvotest::FakeReply::page(
            "<html><body style='margin:0;background:rgb(20,120,220)'>page</body></html>");
        // Hold keeps the reply back until server.release() below, leaving the view with nothing
        // drawn.
        reply.mode = orvotest::FakeReply::Mode::Hold;
        return reply;
    });
    // Samples the middle pixel of screen's grab, where the view covers the screen.
    const auto centre = [&] {
        const QImage shot = screen.grab().toImage();
        return shot.pixelColor(QPoint(shot.width() / 2, shot.height() / 2));
    };

    // Created before the load so its finish is not missed.
    QSignalSpy finished(view->page(), &QWebEnginePage::loadFinished);
    view->load(QUrl(server.url(u"/held"_s)));
    // The request has arrived but the reply is held: the colour behind must show, not black.
    ASSERT_TRUE(orvotest::waitUntil([&] { return server.count(u"/held"_s) == 1; }));
    EXPECT_EQ(centre(), behind);
    server.release();
    ASSERT_TRUE(finished.wait(20000));
    // Polls until the loaded page has replaced the colour; the exact page colour is not checked.
    ASSERT_TRUE(orvotest::waitUntil([&] { return centre() != behind; }));
}

}  // namespace

/*
 * Drives the web screen in a real web engine against the fixture's local server. The tests cover
 * its first layout and title, how engine progress moves the thin bar at its top, which links it
 * loads or hands to the system, when a failed load covers it with a failure picture, and how its
 * back button leaves. The fixture helpers push or open the screen over a home screen. bar and
 * progress read and feed the bar without a real load, and overlay finds the failure picture when
 * one is showing.
 */
#include "WebScreenFixture.h"

#include "platform/system/URLOpener.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressView.h"
#include "support/ConsoleLog.h"
#include "uikit/HLNavigationController.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIView+VQPlaceholderView.h"
#include "uikit/VQPlaceholderContainer.h"
#include "uikit/VQPlaceholderView.h"

#include <QWebEnginePage>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;
using platform::WebError;

namespace {

class HLWebViewControllerTest : public orvotest::WebScreenFixture {
protected:
    // Progress of the top bar as the screen shows it, which can differ from what the engine
    // reported.
    static double bar(HLWebViewController *web) { return web->topProgressView()->progress(); }
    static void progress(HLWebViewController *web, double value) {
        // Emits the engine's progress signal directly, so a test can feed exact values without
        // loading a page.
        Q_EMIT web->webView()->estimatedProgressChanged(value);
    }
    // Returns null both when no placeholder container is attached to the screen's view and when
    // the container holds something other than a VQPlaceholderView.
    static VQPlaceholderView *overlay(HLWebViewController *web) {
        VQPlaceholderContainer *container = vq_placeholderContainer(web->view());
        return container ? qobject_cast<VQPlaceholderView *>(container->placeHolderView()) : nullptr;
    }
};

TEST_F(HLWebViewControllerTest, ShowsThePageUnderAThinYellowBarWithThePagesTitle) {
    HLWebViewController *web = push(bridgePage());

    // Right after the push, before the engine has reported anything, the bar already shows a
    // tenth.
    EXPECT_DOUBLE_EQ(bar(web), 0.1);
    EXPECT_EQ(web->request, bridgePage());
    // The engine may start with this page: on a loaded machine that takes a while.
    ASSERT_TRUE(orvotest::waitForScript(web->webView(), u"window.pageReady === true"_s, 30000));
    ASSERT_TRUE(waitFor([&] { return web->title() == u"订单簿"_s; }));
    EXPECT_EQ(web->navigationItem()->title(), u"订单簿"_s);

    // The web view fills the screen, and the bar is one point tall across its top with a fully
    // transparent track, so only its tinted part shows.
    EXPECT_EQ(web->webView()->frame(), web->view()->bounds());
    EXPECT_EQ(web->topProgressView()->frame(), QRectF(0, 0, web->view()->bounds().width(), 1));
    EXPECT_EQ(web->topProgressView()->progressTintColor(), textYellowColor());
    EXPECT_EQ(web->topProgressView()->trackTintColor().alpha(), 0);
    // The back button is a custom view; qobject_cast yields null if it is not a platform::Button,
    // which the next check catches.
    auto *back = qobject_cast<platform::Button *>(web->navigationItem()->leftBarButtonItem()->customView());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->frame().size(), QSizeF(40, 44));
    EXPECT_FALSE(back->image().isNull());
    EXPECT_FALSE(back->image(platform::Button::Highlighted).isNull());
}

TEST_F(HLWebViewControllerTest, ProgressMovesTheBarOnlyBetweenATenthAndTheEnd) {
    HLWebViewController *web = open(bridgePage());
    ASSERT_TRUE(waitFor([&] { return !web->webView()->isLoading(); }));
    settle();  // the engine's own last progress has emptied the bar
    ASSERT_DOUBLE_EQ(bar(web), 0);

    // Values below a tenth leave the bar empty, so 0.05 keeps it at 0, while 0.5 shows as 0.5.
    progress(web, 0.05);
    EXPECT_DOUBLE_EQ(bar(web), 0);
    progress(web, 0.5);
    EXPECT_DOUBLE_EQ(bar(web), 0.5);
    // Reaching 1.0 does not fill the bar; it holds 0.5 for a moment. It is still 0.5 after
    // settling 0.09 and gone after a further 0.02, so it empties between 0.09 and 0.11 of
    // settling.
    progress(web, 1.0);
    EXPECT_DOUBLE_EQ(bar(web), 0.5);
    settle(0.09);
    EXPECT_DOUBLE_EQ(bar(web), 0.5);
    settle(0.02);
    EXPECT_DOUBLE_EQ(bar(web), 0);
}

TEST_F(HLWebViewControllerTest, ATelephoneLinkOpensTheDiallerPromptAndThePageStays) {
    platform::system::clearOpenedURLs();
    HLWebViewController *web = open(bridgePage());

    // Clicking the page's tel link must end in one opened dialler address while the page stays
    // loaded and uncovered, so the cancelled navigation shows no failure picture.
    orvotest::evaluate(web->webView(), u"document.getElementById('tel').click()"_s);

    ASSERT_TRUE(waitFor([] { return !platform::system::openedURLs().isEmpty(); }));
    EXPECT_EQ(platform::system::openedURLs(), QStringList{u"telprompt://10086"_s});
    EXPECT_EQ(web->webView()->url(), bridgePage());
    EXPECT_EQ(overlay(web), nullptr);
}

// A page opened from a scanned code may be anyone's: only a plain number after "tel:" reaches the
// dialler, never a service code or digits keyed in after the call connects.
TEST_F(HLWebViewControllerTest, TheDiallerGetsOnlyAPlainNumberAfterTheTelScheme) {
    platform::system::clearOpenedURLs();
    // A screen that is never pushed: the navigation decision is called directly, so no loaded page
    // or stack is needed.
    HLWebViewController web;
    const struct {
        const char *link;
        const char *opened;  // nullptr: refused
    } cases[] = {{"tel:10086", "telprompt://10086"},
                 {"tel:+8613812345678", "telprompt://+8613812345678"},
                 {"tel:%2B8613812345678", "telprompt://+8613812345678"},
                 {"tel:**21*13900000000%23", nullptr},
                 {"tel:*%2306%23", nullptr},
                 {"tel:13812345678,,,1234%23", nullptr},
                 {"tel://400-820-8820", nullptr},
                 {"tel:+86%20138", nullptr},
                 {"tel:10086?body=x", nullptr}};
    QStringList opened;
    for (const auto &c : cases) {
        // Every link, accepted or refused, is cancelled for the web view and still recorded as the
        // screen's request. A percent-encoded plus is decoded and kept, while star and hash codes,
        // comma pauses, the // form, an encoded space and a query are all refused.
        const platform::WebNavigationAction action{QUrl(QString::fromLatin1(c.link))};
        EXPECT_EQ(web.webViewDecidePolicyForNavigationAction(web.webView(), action),
                  platform::WebNavigationPolicy::Cancel)
            << c.link;
        EXPECT_EQ(web.request, action.url);
        if (c.opened) opened << QString::fromLatin1(c.opened);
    }
    // The openings are compared only after a flush and in case order, so accepted numbers must
    // reach the system in the order they were decided.
    ui.flush();
    EXPECT_EQ(platform::system::openedURLs(), opened);
}

TEST_F(HLWebViewControllerTest, ALinkForANewWindowLoadsInTheSameScreen) {
    HLWebViewController *web = open(bridgePage());

    // A link aimed at a new window loads its target in this same screen; the stack still holds
    // just the home screen and this one.
    orvotest::evaluate(web->webView(), u"document.getElementById('blank').click()"_s);

    ASSERT_TRUE(waitFor([&] { return web->title() == u"第二页"_s; }));
    EXPECT_EQ(web->webView()->url(), QUrl(server.url(u"/web/second.html"_s)));
    EXPECT_EQ(web->request, QUrl(server.url(u"/web/second.html"_s)));
    EXPECT_EQ(navigation().topViewController(), web);
    EXPECT_EQ(navigation().viewControllers().size(), 2);
}

// One failure: its gtest name, error domain and code, and whether the failure picture is expected.
struct ErrorCase {
    const char *name;
    const char *domain;
    int code;
    bool overlay;
};

// Lets gtest print the case by its name instead of by its bytes.
void PrintTo(const ErrorCase &c, std::ostream *os) {
    *os << c.name;
}

class HLWebViewErrorTest : public HLWebViewControllerTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(HLWebViewErrorTest, OnlyRealFailuresCoverTheScreen) {
    HLWebViewController *web = open(bridgePage());
    // The bar is set to 0.6 first, so the check can tell whether the failure reset it.
    progress(web, 0.6);

    web->showFailPlaceholderWithError({QString::fromLatin1(GetParam().domain), GetParam().code, {}});
    ui.flush();

    // A failure that covers the screen also empties the bar; one that does not leaves the bar at
    // 0.6.
    if (GetParam().overlay) {
        ASSERT_NE(overlay(web), nullptr);
        EXPECT_EQ(overlay(web)->placeholderType(), 1);
        EXPECT_DOUBLE_EQ(bar(web), 0);
    } else {
        EXPECT_EQ(overlay(web), nullptr);
        EXPECT_DOUBLE_EQ(bar(web), 0.6);
    }
}

// Cancellations are never shown, whether in the network domain, the framework domain, or as -999
// in any domain. Code 101 is ignored only in the framework domain; in the network domain it covers
// the screen, as do other framework codes, network errors and HTTP status failures.
INSTANTIATE_TEST_SUITE_P(
    Errors, HLWebViewErrorTest,
    ::testing::Values(
        ErrorCase{"CancelledInTheNetwork", WebError::kNetworkDomain, WebError::Cancelled, false},
        ErrorCase{"CancelledInTheFramework", WebError::kFrameworkDomain, WebError::Cancelled, false},
        ErrorCase{"CancelledElsewhere", "AnyDomain", -999, false},
        ErrorCase{"CannotShowTheAddress", WebError::kFrameworkDomain, 101, false},
        ErrorCase{"Code101ElseWhere", WebError::kNetworkDomain, 101, true},
        ErrorCase{"OtherFrameworkError", WebError::kFrameworkDomain, 102, true},
        ErrorCase{"ConnectionRefused", WebError::kNetworkDomain, -102, true},
        ErrorCase{"ServerError", WebError::kHttpStatusDomain, 500, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HLWebViewControllerTest, AFailedLoadShowsTheFailurePictureAndATapLoadsTheLastRequestAgain) {
    // The route reads failing by reference, so flipping it later changes what the same address
    // serves on the next load.
    bool failing = true;
    server.route(u"/web/flaky.html"_s, [&](const orvotest::RecordedRequest &) {
        return failing ? FakeReply::dropped() : FakeReply::page(orvotest::kBridgePage);
    });
    const QUrl flaky(server.url(u"/web/flaky.html"_s));
    HLWebViewController *web = push(flaky);

    // Waits up to 20000 ms for the dropped reply to show as a failure picture of type 1 with no
    // title text.
    ASSERT_TRUE(waitFor([&] { return overlay(web) != nullptr; }, 20000));
    EXPECT_EQ(overlay(web)->placeholderType(), 1);
    EXPECT_TRUE(overlay(web)->titleLabel()->text().isEmpty());
    EXPECT_DOUBLE_EQ(bar(web), 0);

    failing = false;
    // The tap removes the container at once and starts the load again: the bar is back at a tenth
    // before the page is ready, and the reload uses the same address.
    ui.tap(vq_placeholderContainer(web->view()));

    EXPECT_EQ(vq_placeholderContainer(web->view()), nullptr);
    EXPECT_DOUBLE_EQ(bar(web), 0.1);
    ASSERT_TRUE(orvotest::waitForScript(web->webView(), u"window.pageReady === true"_s));
    EXPECT_EQ(web->webView()->url(), flaky);
    EXPECT_EQ(overlay(web), nullptr);
}

// With no page there is no page title: the screen keeps the title it had (none for a fresh screen) and never
// shows the host the engine names its failure page after.
TEST_F(HLWebViewControllerTest, AFailedPageKeepsTheTitleTheScreenHad) {
    server.route(u"/web/gone.html"_s, [](const orvotest::RecordedRequest &) { return FakeReply::dropped(); });
    const QUrl gone(server.url(u"/web/gone.html"_s));
    // The load has ended and the engine has named its failure page.
    const auto failed = [this](HLWebViewController *web, const QString &before) {
        return waitFor(
            [&] {
                const QString engineTitle = web->webView()->page()->title();
                return !web->webView()->isLoading() && !engineTitle.isEmpty() && engineTitle != before;
            },
            20000);
    };

    HLWebViewController *fresh = push(gone);
    ASSERT_TRUE(waitFor([&] { return overlay(fresh) != nullptr; }, 20000));
    // A fresh screen passes an empty before, so any non-empty engine title counts.
    ASSERT_TRUE(failed(fresh, QString()));
    EXPECT_EQ(fresh->title(), QString());
    EXPECT_EQ(fresh->navigationItem()->title(), QString());
    ui.snapshot(u"web_failed_page"_s);

    HLWebViewController *titled = open(bridgePage());
    ASSERT_EQ(titled->title(), u"订单簿"_s);
    // Loads a failing address into a screen that already shows a page title; after the failure the
    // screen must still show that title.
    titled->webView()->load(gone);
    ASSERT_TRUE(waitFor([&] { return overlay(titled) != nullptr; }, 20000));
    ASSERT_TRUE(failed(titled, u"订单簿"_s));
    EXPECT_EQ(titled->title(), u"订单簿"_s);
}

TEST_F(HLWebViewControllerTest, ALoadReplacedByAnotherShowsNoOverlay) {
    // Hold keeps the reply open until server.release(), so the first load is still pending when
    // the second one replaces it.
    server.route(u"/web/slow.html"_s, [](const orvotest::RecordedRequest &) {
        return FakeReply::json({}, FakeReply::Mode::Hold);
    });
    HLWebViewController *web = push(QUrl(server.url(u"/web/slow.html"_s)));
    ASSERT_TRUE(waitFor([&] { return server.count(u"/web/slow.html"_s) == 1; }));

    web->webView()->load(bridgePage());
    ASSERT_TRUE(orvotest::waitForScript(web->webView(), u"window.pageReady === true"_s));
    // The held reply is released only after the second page is ready, so any overlay now could
    // only come from the replaced load.
    server.release();

    EXPECT_EQ(overlay(web), nullptr);
}

TEST_F(HLWebViewControllerTest, BackOnAPushedScreenPops) {
    HLWebViewController *web = open(bridgePage());

    // Taps the back button's custom view; on a pushed screen this pops back to the home screen.
    ui.tap(web->navigationItem()->leftBarButtonItem()->customView());
    settle();

    EXPECT_EQ(navigation().topViewController(), home);
}

TEST_F(HLWebViewControllerTest, BackOnTheOnlyScreenOfAPresentedStackDismissesIt) {
    auto *web = new HLWebViewController();
    web->setUrl(bridgePage().toString());
    // The web screen is the only screen of its own stack, presented from home, so back dismisses
    // the whole presentation.
    home->presentViewController(new HLNavigationController(web), true);
    settle();
    ASSERT_NE(presented<HLNavigationController>(), nullptr);
    ASSERT_TRUE(orvotest::waitForScript(web->webView(), u"window.pageReady === true"_s));

    ui.tap(web->navigationItem()->leftBarButtonItem()->customView());
    settle();

    EXPECT_EQ(home->presentedViewController(), nullptr);
    EXPECT_EQ(navigation().topViewController(), home);
}

TEST_F(HLWebViewControllerTest, BackOnAScreenPushedInAPresentedStackPops) {
    auto *first = new platform::ViewController();
    auto *stack = new HLNavigationController(first);
    home->presentViewController(stack, true);
    settle();
    auto *web = new HLWebViewController();
    web->setUrl(bridgePage().toString());
    // Pushed onto a presented stack above another screen, the web screen's back pops to that
    // screen and leaves the presentation in place.
    stack->pushViewController(web, true);
    settle();

    ui.tap(web->navigationItem()->leftBarButtonItem()->customView());
    settle();

    EXPECT_EQ(home->presentedViewController(), stack);
    EXPECT_EQ(stack->topViewController(), first);
}

}  // namespace

namespace {

// A page chooses where its new windows and targeted links go: only web addresses load in the screen.
TEST_F(HLWebViewControllerTest, NewWindowsAndLinkTargetsLoadOnlyWebAddresses) {
    HLWebViewController *web = open(bridgePage());
    const QString refused[] = {
        u"data:text/html,<title>x</title><script>location='https://example.invalid'</script>"_s,
        u"file:///etc/hostname"_s, u"javascript:document.title='x'"_s, u"about:blank"_s};
    // Each refused address is offered both as a new-window request and as a link navigation, and
    // neither may replace the document.
    const auto offer = [web](const QUrl &url) {
        web->webViewCreateWebViewForNavigationAction(
            web->webView(), {url, platform::WebNavigationAction::Type::LinkActivated, false, false});
        web->webViewDecidePolicyForNavigationAction(
            web->webView(), {url, platform::WebNavigationAction::Type::LinkActivated, false, false});
    };
    int round = 0;
    for (const QString &address : refused) {
        offer(QUrl(address));
        // Still the same document: it still answers over the bridge.
        const QString key = u"round%1"_s.arg(++round);
        ask(web, key, u"jsMethod_date_time_Picker"_s, u"'x'"_s);
        ASSERT_TRUE(waitForAnswer(web, key)) << address.toStdString();
        EXPECT_EQ(orvotest::evaluate(web->webView(), u"document.title"_s).toString(), u"订单簿"_s)
            << address.toStdString();
    }
    // An https address on the fixture's server is the control case: offered the same way, it does
    // load.
    const QUrl second(server.url(u"/web/second.html"_s));
    offer(second);
    ASSERT_TRUE(waitFor([&] { return web->title() == u"第二页"_s; }));
    EXPECT_EQ(web->webView()->url(), second);
}

TEST_F(HLWebViewControllerTest, APagesConsoleNeverReachesTheAppLog) {
    // Collects Qt messages from here on, so everything logged while the page runs is checked.
    const orvotest::QtMessages logged;
    HLWebViewController *web = open(bridgePage());
    ask(web, u"sid"_s, u"hlFetchSession"_s);
    ASSERT_TRUE(waitForAnswer(web, u"sid"_s));
    // The page logs the session id it was just given, through both console.log and console.error,
    // and no collected line may carry that id.
    orvotest::evaluate(web->webView(),
                       u"console.log('session ' + window.answers.sid);"
                       u"console.error('failed for ' + window.answers.sid)"_s);
    ASSERT_NO_FATAL_FAILURE(waitForMarker(web));
    for (const QString &line : logged.lines()) {
        EXPECT_FALSE(line.contains(u"sid-7f3a"_s)) << line.toStdString();
    }
}

}  // namespace

#pragma once

#include "platform/web/WebView.h"
#include "support/EventLoop.h"
#include "support/FakeOrganiserServer.h"
#include "support/WebTesting.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

namespace orvotest {

// Writes down what a web view asks of its delegate; `policy` decides (allow by default).
struct RecordingNavigationDelegate : platform::WebNavigationDelegate {
    std::function<platform::WebNavigationPolicy(const platform::WebNavigationAction &)> policy;
    std::vector<platform::WebNavigationAction> decided;
    std::vector<platform::WebNavigationAction> newWindows;
    std::vector<platform::WebError> failures;
    int finished = 0;

    platform::WebNavigationPolicy webViewDecidePolicyForNavigationAction(
        platform::WebView *, const platform::WebNavigationAction &action) override {
        decided.push_back(action);
        return policy ? policy(action) : platform::WebNavigationPolicy::Allow;
    }
    void webViewCreateWebViewForNavigationAction(platform::WebView *,
                                                 const platform::WebNavigationAction &action) override {
        newWindows.push_back(action);
    }
    void webViewDidFailNavigation(platform::WebView *, const platform::WebError &error) override {
        failures.push_back(error);
    }
    void webViewDidFinishNavigation(platform::WebView *) override { ++finished; }

    bool decidedUrl(const QUrl &url) const {
        return std::any_of(decided.begin(), decided.end(),
                           [&](const auto &action) { return action.url == url; });
    }
};

// A shown web view with a recording delegate, and the organiser's fake server to serve its pages.
class WebViewFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { prepareWebEngine(); }

    void SetUp() override {
        view = std::make_unique<platform::WebView>();
        view->setFrame(QRectF(0, 0, 375, 667));
        view->setNavigationDelegate(&delegate);
        view->show();
    }
    void TearDown() override { view.reset(); }

    // Serves html at path on the fake server and returns the page's address there.
    QUrl page(const QString &path, const QByteArray &html,
              const QString &host = QStringLiteral("127.0.0.1")) {
        server.route(path, [html](const RecordedRequest &) { return FakeReply::page(html); });
        return QUrl(server.url(path, host));
    }

    FakeOrganiserServer server;
    RecordingNavigationDelegate delegate;
    std::unique_ptr<platform::WebView> view;
};

}  // namespace orvotest

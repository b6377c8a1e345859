#pragma once

#include "platform/ui/ViewController.h"
#include "platform/web/WebBridge.h"
#include "platform/web/WebNavigationDelegate.h"

#include <QPointer>
#include <QUrl>

namespace platform {
class ProgressView;
class WebView;
}  // namespace platform

// Shows a page of the organiser's server with a thin progress bar and the page's title, and answers the
// page's calls through the JavaScript bridge. The calls that reach the staff member's session (the sid,
// signed server calls, the scanner) answer only pages served over https by the organiser's own host.
class HLWebViewController : public platform::ViewController, public platform::WebNavigationDelegate {
    Q_OBJECT
public:
    explicit HLWebViewController(QObject *parent = nullptr);
    ~HLWebViewController() override;

    // The address to show; set before the screen loads.
    void setUrl(const QString &url) { url_ = url; }
    QString url() const { return url_; }

    platform::WebView *webView();
    platform::ProgressView *topProgressView();
    QPointer<platform::WebBridge> jsBridge;
    // The request of the latest navigation: what a retry loads again.
    QUrl request;

    void navGoBack();
    void registerJavascriptMethod();
    void showFailPlaceholderWithError(const platform::WebError &error);

    platform::WebNavigationPolicy webViewDecidePolicyForNavigationAction(
        platform::WebView *webView, const platform::WebNavigationAction &action) override;
    void webViewCreateWebViewForNavigationAction(platform::WebView *webView,
                                                 const platform::WebNavigationAction &action) override;
    void webViewDidFailNavigation(platform::WebView *webView, const platform::WebError &error) override;

    // Whether a document at this address may reach the session: a valid https address on the host and port
    // of the site root or of the API address.
    static bool isOrganiserPage(const QUrl &documentUrl);
    // Whether a link target or a new window's address may load here: http and https only.
    static bool isWebAddress(const QUrl &url);

protected:
    void viewDidLoad() override;

private:
    void configNavigationItem();
    void createUI();
    void addObserver();
    void observeEstimatedProgress(double progress);
    void observeTitle(const QString &title);
    // The page's way back: this screen leaves, never another one.
    void closeForPage();

    QString url_;
    QPointer<platform::WebView> webView_;
    QPointer<platform::ProgressView> topProgressView_;
    // The screen the page opened over this one.
    QPointer<platform::ViewController> pageScreen_;
};

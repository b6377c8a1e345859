#pragma once

#include "platform/web/WebError.h"

#include <QUrl>

namespace platform {

class WebView;

// One navigation a page or the app asked for.
struct WebNavigationAction {
    enum class Type { LinkActivated, FormSubmitted, BackForward, Reload, Other };

    QUrl url;
    Type type = Type::Other;
    // False when a link or script asked for a new window: there is no frame to load into yet.
    bool hasTargetFrame = true;
    bool targetsMainFrame = true;
};

enum class WebNavigationPolicy { Allow, Cancel };

// What a web view asks of its owner. Every call comes on the main thread while the view is alive.
class WebNavigationDelegate {
public:
    virtual ~WebNavigationDelegate() = default;

    // Asked for every navigation, frames included, and for every request of a new window.
    virtual WebNavigationPolicy webViewDecidePolicyForNavigationAction(WebView *webView,
                                                                       const WebNavigationAction &action) {
        Q_UNUSED(webView);
        Q_UNUSED(action);
        return WebNavigationPolicy::Allow;
    }
    // A page asked for a new window and the policy allowed it. The view never makes a second web view:
    // the delegate decides where the address goes.
    virtual void webViewCreateWebViewForNavigationAction(WebView *webView,
                                                         const WebNavigationAction &action) {
        Q_UNUSED(webView);
        Q_UNUSED(action);
    }
    virtual void webViewDidFailNavigation(WebView *webView, const WebError &error) {
        Q_UNUSED(webView);
        Q_UNUSED(error);
    }
    virtual void webViewDidFinishNavigation(WebView *webView) { Q_UNUSED(webView); }
};

}  // namespace platform

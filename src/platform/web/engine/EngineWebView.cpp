/*
 * Ties one WebView to an engine page and the QWebEngineView that shows it, forwarding each call to
 * the page. The page's load, title and navigation signals are re-sent unchanged as WebViewEngine
 * signals, which WebView listens to. Both objects are children of the WebView and are also deleted
 * here, widget first.
 */
#include "platform/web/engine/EngineWebView.h"

#include "platform/web/WebView.h"
#include "platform/web/engine/WebPage.h"
#include "platform/web/engine/WebProfile.h"

#include <QWebEngineView>

namespace platform {

EngineWebView::EngineWebView(WebView *view) {
    // Runs before the page is made, so the new page starts on the shared profile with the current
    // user agent.
    WebProfile::applyUserAgent();
    page_ = new WebPage(view);
    engineView_ = new QWebEngineView(view);
    engineView_->setPage(page_);
    engineView_->show();

    // One-to-one forwarding: WebView reacts to these signals, not to the page's own.
    connect(page_, &QWebEnginePage::loadStarted, this, &WebViewEngine::loadStarted);
    connect(page_, &QWebEnginePage::loadFinished, this, &WebViewEngine::loadFinished);
    connect(page_, &QWebEnginePage::loadProgress, this, &WebViewEngine::loadProgress);
    connect(page_, &QWebEnginePage::titleChanged, this, &WebViewEngine::titleChanged);
    connect(page_, &WebPage::navigationFailed, this, &WebViewEngine::navigationFailed);
    connect(page_, &WebPage::navigationFinished, this, &WebViewEngine::navigationFinished);
}

EngineWebView::~EngineWebView() {
    // The widget lets go of the page before the page goes.
    delete engineView_;
    delete page_;
}

void EngineWebView::load(const QUrl &url) {
    page_->load(url);
}

void EngineWebView::reload() {
    // Reload and stop go through page actions, as the page offers no direct calls for them.
    page_->triggerAction(QWebEnginePage::Reload);
}

void EngineWebView::stop() {
    page_->triggerAction(QWebEnginePage::Stop);
}

QUrl EngineWebView::url() const {
    return page_->url();
}

QString EngineWebView::title() const {
    return page_->title();
}

QWebEnginePage *EngineWebView::page() const {
    return page_;
}

void EngineWebView::setGeometry(const QRect &rect) {
    engineView_->setGeometry(rect);
}

}  // namespace platform

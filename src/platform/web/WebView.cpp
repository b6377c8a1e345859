#include "platform/web/WebView.h"

#include "platform/web/WebEngine.h"

namespace platform {

WebView::WebView(QWidget *parent) : View(parent), engine_(WebEngine::shared().createView(this)) {
    engine_->setGeometry(rect());
    connect(engine_, &WebViewEngine::loadStarted, this, [this] { loading_ = true; });
    connect(engine_, &WebViewEngine::loadFinished, this, [this] { loading_ = false; });
    connect(engine_, &WebViewEngine::loadProgress, this, [this](int percent) {
        estimatedProgress_ = percent / 100.0;
        Q_EMIT estimatedProgressChanged(estimatedProgress_);
    });
    connect(engine_, &WebViewEngine::titleChanged, this, [this] { Q_EMIT titleChanged(title()); });
    connect(engine_, &WebViewEngine::navigationFailed, this, [this](const WebError &error) {
        if (navigationDelegate_) navigationDelegate_->webViewDidFailNavigation(this, error);
    });
    connect(engine_, &WebViewEngine::navigationFinished, this, [this] {
        if (navigationDelegate_) navigationDelegate_->webViewDidFinishNavigation(this);
    });
}

WebView::~WebView() {
    // The view lets go of the page before the page goes.
    navigationDelegate_ = nullptr;
    delete engine_;
}

void WebView::load(const QUrl &request) {
    engine_->load(request);
}

void WebView::reload() {
    engine_->reload();
}

void WebView::stopLoading() {
    engine_->stop();
}

QUrl WebView::url() const {
    return engine_->url();
}

QString WebView::title() const {
    // The engine names a page without a title after its address.
    const QString title = engine_->title();
    const QUrl url = engine_->url();
    if (title == url.toString() || title == url.toString(QUrl::RemoveScheme | QUrl::RemoveUserInfo).mid(2)) {
        return {};
    }
    return title;
}

QWebEnginePage *WebView::page() const {
    return engine_->page();
}

void WebView::layoutSubviews() {
    View::layoutSubviews();
    engine_->setGeometry(rect());
}

}  // namespace platform

#include "platform/web/WebView.h"

#include "platform/web/WebPage.h"
#include "platform/web/WebProfile.h"

#include <QWebEngineView>

namespace platform {

WebView::WebView(QWidget *parent) : View(parent) {
    WebProfile::applyUserAgent();
    page_ = new WebPage(this);
    engineView_ = new QWebEngineView(this);
    engineView_->setPage(page_);
    engineView_->setGeometry(rect());
    engineView_->show();

    connect(page_, &QWebEnginePage::loadStarted, this, [this] { loading_ = true; });
    connect(page_, &QWebEnginePage::loadFinished, this, [this] { loading_ = false; });
    connect(page_, &QWebEnginePage::loadProgress, this, [this](int percent) {
        estimatedProgress_ = percent / 100.0;
        Q_EMIT estimatedProgressChanged(estimatedProgress_);
    });
    connect(page_, &QWebEnginePage::titleChanged, this, [this] { Q_EMIT titleChanged(title()); });
    connect(page_, &WebPage::navigationFailed, this, [this](const WebError &error) {
        if (navigationDelegate_) navigationDelegate_->webViewDidFailNavigation(this, error);
    });
    connect(page_, &WebPage::navigationFinished, this, [this] {
        if (navigationDelegate_) navigationDelegate_->webViewDidFinishNavigation(this);
    });
}

WebView::~WebView() {
    // The view lets go of the page before the page goes.
    navigationDelegate_ = nullptr;
    delete engineView_;
    delete page_;
}

void WebView::load(const QUrl &request) {
    page_->load(request);
}

void WebView::reload() {
    page_->triggerAction(QWebEnginePage::Reload);
}

void WebView::stopLoading() {
    page_->triggerAction(QWebEnginePage::Stop);
}

QUrl WebView::url() const {
    return page_->url();
}

QString WebView::title() const {
    // The engine names a page without a title after its address.
    const QString title = page_->title();
    const QUrl url = page_->url();
    if (title == url.toString() || title == url.toString(QUrl::RemoveScheme | QUrl::RemoveUserInfo).mid(2)) {
        return {};
    }
    return title;
}

QWebEnginePage *WebView::page() const {
    return page_;
}

void WebView::layoutSubviews() {
    View::layoutSubviews();
    engineView_->setGeometry(rect());
}

}  // namespace platform

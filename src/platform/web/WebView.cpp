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
    cover_ = new View(this);
    cover_->setFrame(bounds());

    connect(page_, &QWebEnginePage::loadStarted, this, [this] { loading_ = true; });
    connect(page_, &QWebEnginePage::loadFinished, this, [this] {
        loading_ = false;
        if (cover_) {
            cover_->deleteLater();
            cover_ = nullptr;
        }
    });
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
    // The engine names a page without a title after its address, and the page it shows for a failed load
    // after the host: neither is a title of the page.
    const QString title = page_->title();
    const QUrl url = page_->url();
    const QString hostAndPort = url.host() + u':' + QString::number(url.port());
    if (title == url.toString() || title == url.toString(QUrl::RemoveScheme | QUrl::RemoveUserInfo).mid(2) ||
        title == url.host() || title == hostAndPort) {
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
    if (cover_) {
        cover_->setFrame(bounds());
        cover_->setBackgroundColor(colourBehind());
        cover_->raise();
    }
}

QColor WebView::colourBehind() const {
    for (const QWidget *widget = this; widget; widget = widget->parentWidget()) {
        const auto *view = qobject_cast<const View *>(widget);
        if (view && view->backgroundColor().isValid() && view->backgroundColor().alpha() == 255)
            return view->backgroundColor();
    }
    return Qt::white;
}

}  // namespace platform

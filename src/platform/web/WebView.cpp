/*
 * Hosts the engine's web view widget inside a View and turns the engine's signals into this view's
 * own state, signals and navigation delegate calls. The engine is made in the constructor and
 * deleted in the destructor, and every call is forwarded to it. A cover view sits above the
 * engine's widget until the first load finishes. On each layout the cover is resized, recoloured
 * to the first opaque background found up the parent chain, and raised above the engine's widget.
 */
#include "platform/web/WebView.h"

#include "platform/web/WebEngine.h"

namespace platform {

// The engine's widget and page are made here through the shared WebEngine, so every later call
// assumes engine_ is set.
WebView::WebView(QWidget *parent) : View(parent), engine_(WebEngine::shared().createView(this)) {
    engine_->setGeometry(rect());
    cover_ = new View(this);
    cover_->setFrame(bounds());
    connect(engine_, &WebViewEngine::loadStarted, this, [this] { loading_ = true; });
    connect(engine_, &WebViewEngine::loadFinished, this, [this] {
        loading_ = false;
        if (cover_) {
            // deleteLater, since this runs inside one of the engine's signals. Clearing cover_
            // makes layoutSubviews skip it from then on, so later loads show no cover.
            cover_->deleteLater();
            cover_ = nullptr;
        }
    });
    connect(engine_, &WebViewEngine::loadProgress, this, [this](int percent) {
        // The engine reports whole percents, so 50 becomes 0.5.
        estimatedProgress_ = percent / 100.0;
        Q_EMIT estimatedProgressChanged(estimatedProgress_);
    });
    // Sends the filtered title(), so a page without a title of its own is reported as empty.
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
    // The engine names a page without a title after its address, and the page it shows for a failed load
    // after the host: neither is a title of the page.
    const QString title = engine_->title();
    const QUrl url = engine_->url();
    const QString hostAndPort = url.host() + u':' + QString::number(url.port());
    if (title == url.toString() || title == url.toString(QUrl::RemoveScheme | QUrl::RemoveUserInfo).mid(2) ||
        title == url.host() || title == hostAndPort) {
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
    if (cover_) {
        // Recoloured on every layout, so the cover follows a changed ancestor background until the
        // first load ends.
        cover_->setFrame(bounds());
        cover_->setBackgroundColor(colourBehind());
        cover_->raise();
    }
}

QColor WebView::colourBehind() const {
    // Walks from this view up through its parents and skips widgets that are not Views. A
    // transparent own background, then a half-transparent parent, then an opaque grey grandparent
    // gives grey.
    for (const QWidget *widget = this; widget; widget = widget->parentWidget()) {
        const auto *view = qobject_cast<const View *>(widget);
        if (view && view->backgroundColor().isValid() && view->backgroundColor().alpha() == 255)
            return view->backgroundColor();
    }
    return Qt::white;
}

}  // namespace platform

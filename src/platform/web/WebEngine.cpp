/*
 * Gives every web view one shared engine. part() holds the library part named liborvo_web.so with
 * NoEngine as its fallback, and shared() and install() both go through it. The fallback's pages
 * fail each load with NoEngine.
 */
#include "platform/web/WebEngine.h"

#include "platform/foundation/OwnLibrary.h"

namespace platform {

namespace {

// A page without an engine: every load fails a moment later, as a real failed load does.
class NoPage : public WebViewEngine {
public:
    void load(const QUrl &url) override {
        url_ = url;
        // Queued, so the failure comes in a later turn, after load has returned, as a real failed
        // load would.
        QMetaObject::invokeMethod(
            this,
            [this] {
                Q_EMIT navigationFailed({QLatin1String(WebError::kFrameworkDomain), WebError::NoEngine,
                                         QStringLiteral("no web engine")});
            },
            Qt::QueuedConnection);
    }
    // Reloading the last address fails the same way.
    void reload() override { load(url_); }
    void stop() override {}
    QUrl url() const override { return url_; }
    QString title() const override { return {}; }
    QWebEnginePage *page() const override { return nullptr; }
    void setGeometry(const QRect &) override {}

private:
    QUrl url_;
};

class NoEngine : public WebEngine {
public:
    WebViewEngine *createView(WebView *) override { return new NoPage; }
    // No bridge is published, so a bridge endpoint never receives calls.
    void attachBridge(WebView *, QObject *) override {}
};

OwnLibraryPart<WebEngine> &part() {
    // Function-local statics, made on the first call to part().
    static NoEngine none;
    static OwnLibraryPart<WebEngine> engine(QStringLiteral("liborvo_web.so"), none);
    return engine;
}

}  // namespace

WebEngine &WebEngine::shared() {
    return part().get();
}

void WebEngine::install(WebEngine *engine) {
    part().install(engine);
}

}  // namespace platform

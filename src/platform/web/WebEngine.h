#pragma once

#include "platform/web/WebError.h"

#include <QObject>
#include <QRect>
#include <QUrl>

class QWebEnginePage;

namespace platform {

class WebView;

// One web view's page in the engine; it reports what the page does through its signals.
class WebViewEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void load(const QUrl &url) = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual QUrl url() const = 0;
    // As the engine has it: a page without a title of its own is named after its address.
    virtual QString title() const = 0;
    virtual QWebEnginePage *page() const = 0;
    virtual void setGeometry(const QRect &rect) = 0;

Q_SIGNALS:
    void loadStarted();
    void loadFinished();
    void loadProgress(int percent);
    void titleChanged();
    void navigationFailed(const platform::WebError &error);
    void navigationFinished();
};

// The web engine lives in a library of its own (liborvo_web), loaded when the first web view is made:
// a start that shows no web page never loads the engine, which is as heavy as the rest of the app.
class WebEngine {
public:
    virtual ~WebEngine() = default;

    // The engine's page for `view`, shown in a widget that is a child of `view`.
    virtual WebViewEngine *createView(WebView *view) = 0;
    // Publishes `endpoint` to the main frame of every document `view` loads from now on.
    virtual void attachBridge(WebView *view, QObject *endpoint) = 0;

    // Loads the library on first use; without it, an engine whose every load fails (WebError::NoEngine).
    static WebEngine &shared();
    // The library's part: called as it loads.
    static void install(WebEngine *engine);
};

}  // namespace platform

#pragma once

#include "platform/web/WebEngine.h"

class QWebEngineView;

namespace platform {

class WebPage;

// A web view's page and the engine's widget that shows it.
class EngineWebView : public WebViewEngine {
    Q_OBJECT
public:
    explicit EngineWebView(WebView *view);
    ~EngineWebView() override;

    void load(const QUrl &url) override;
    void reload() override;
    void stop() override;
    QUrl url() const override;
    QString title() const override;
    QWebEnginePage *page() const override;
    void setGeometry(const QRect &rect) override;

private:
    WebPage *page_;
    QWebEngineView *engineView_;
};

}  // namespace platform

#pragma once

#include "platform/ui/View.h"
#include "platform/web/WebNavigationDelegate.h"

#include <QUrl>

class QWebEnginePage;

namespace platform {

class WebViewEngine;

// A view that shows web pages. Each view gets the application's registered "UserAgent" when it is made.
// Certificate errors refuse the page (test authorities aside, see WebCertificatePolicy.h).
class WebView : public View {
    Q_OBJECT
public:
    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    void load(const QUrl &request);
    void reload();
    void stopLoading();

    QUrl url() const;
    // The document's own title; empty when it has none, or when no page could be shown.
    QString title() const;
    // 0 to 1, as the engine estimates the current load.
    double estimatedProgress() const { return estimatedProgress_; }
    bool isLoading() const { return loading_; }

    // Not owned; the owner clears it before it goes.
    void setNavigationDelegate(WebNavigationDelegate *delegate) { navigationDelegate_ = delegate; }
    WebNavigationDelegate *navigationDelegate() const { return navigationDelegate_; }

    // The engine's page, for the JavaScript bridge.
    QWebEnginePage *page() const;

    void layoutSubviews() override;

Q_SIGNALS:
    void estimatedProgressChanged(double progress);
    void titleChanged(const QString &title);

private:
    // The colour behind this view: its own background, else the nearest ancestor's, else white.
    QColor colourBehind() const;

    // The engine's side, from the web engine library (loaded by the first web view).
    WebViewEngine *engine_;
    // Until its first load ends the engine has drawn nothing and its view shows black: this cover, in the
    // colour behind the web view, stands in until then.
    View *cover_;
    WebNavigationDelegate *navigationDelegate_ = nullptr;
    double estimatedProgress_ = 0;
    bool loading_ = false;
};

}  // namespace platform

#pragma once

#include "platform/web/WebNavigationDelegate.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

namespace platform {

// The engine's page behind a WebView: asks the view's delegate about every navigation, keeps the page
// inside the web view (other schemes and new windows never leave the app on their own) and turns the
// engine's load results into WebErrors.
class WebPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit WebPage(WebView *webView);

Q_SIGNALS:
    void navigationFailed(const platform::WebError &error);
    void navigationFinished();

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    // Dropped: a page may print what it was given (the session), and the app log is no place for it.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                  const QString &) override {}

private:
    void onNewWindowRequested(QWebEngineNewWindowRequest &request);
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void onCertificateError(const QWebEngineCertificateError &error);
    WebError errorFor(const QWebEngineLoadingInfo &info) const;

    WebView *webView_;
    // The last address the policy refused: the engine reports that load as failed, which is a cancel.
    QUrl refusedUrl_;
};

}  // namespace platform

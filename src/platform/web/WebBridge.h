#pragma once

#include <QHash>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

namespace platform {

class WebView;
class WebBridgeEndpoint;

// Named handlers that the pages of one web view call with one value and a callback:
//
//     orvo.call("hlFetchSession", payload, function (answer) { ... });
//
// The page-side `orvo` object exists in the main frame only; the channel behind it lives in a script world
// of its own, out of reach of the page's scripts and of every frame. An answer goes back only to the
// document that asked: once the page has moved on, late answers are dropped.
class WebBridge : public QObject {
    Q_OBJECT
public:
    struct Message {
        // What the page sent; Undefined when it sent nothing.
        QJsonValue body;
        // The address of the calling document, as that document itself reports it.
        QUrl documentUrl;
    };
    // Answers the page once; Undefined answers without a value. Later calls, and calls after the web view
    // has gone, do nothing.
    using Responder = std::function<void(const QJsonValue &answer)>;
    using Handler = std::function<void(const Message &message, const Responder &respond)>;

    // Attaches a bridge to the web view; it lives as long as the view. Documents loaded from then on get it.
    explicit WebBridge(WebView *webView);
    ~WebBridge() override;

    void registerHandler(const QString &name, Handler handler);

private:
    void receive(const QString &documentToken, const QString &documentUrl, const QString &message);

    WebBridgeEndpoint *endpoint_;
    QHash<QString, Handler> handlers_;
};

}  // namespace platform

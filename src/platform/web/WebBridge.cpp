/*
 * Takes page calls from the endpoint, reads each one, and runs the handler registered under its
 * name. The handler gets a responder that posts the answer back through the endpoint, tagged with
 * the calling document's token. Malformed messages and unknown names are dropped with no answer.
 */
#include "platform/web/WebBridge.h"

#include "platform/foundation/Guard.h"
#include "platform/web/WebBridgeCall.h"
#include "platform/web/WebBridgeEndpoint.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebView.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace platform {

WebBridge::WebBridge(WebView *webView) : QObject(webView) {
    // The endpoint is the bridge's child, so it goes when the bridge goes, and the receiver's
    // captured this cannot outlive it.
    endpoint_ = new WebBridgeEndpoint([this](const QString &token, const QString &url,
                                             const QString &message) { receive(token, url, message); },
                                      this);
    WebEngine::shared().attachBridge(webView, endpoint_);
}

WebBridge::~WebBridge() = default;

void WebBridge::registerHandler(const QString &name, Handler handler) {
    // A second handler under the same name replaces the first.
    handlers_.insert(name, std::move(handler));
}

void WebBridge::receive(const QString &documentToken, const QString &documentUrl, const QString &message) {
    const std::optional<WebBridgeCall> call = WebBridgeCall::read(message);
    if (!call) return;
    const auto handler = handlers_.constFind(call->name);
    if (handler == handlers_.constEnd()) return;

    // A call is answered once, and never after the page's endpoint is gone.
    Responder respond = guardOnce(endpoint_, [endpoint = endpoint_, documentToken,
                                              id = call->id](const QJsonValue &answer) {
        // The token lets only the calling document take the answer, so a page that has moved on
        // ignores it.
        Q_EMIT endpoint->answered(documentToken, WebBridgeCall::answerText(id, answer));
    });
    // A copy: the handler may register or replace handlers while it runs.
    const Handler run = handler.value();
    // The body is Undefined when the call had no payload.
    run({call->payload, QUrl(documentUrl)}, respond);
}

}  // namespace platform

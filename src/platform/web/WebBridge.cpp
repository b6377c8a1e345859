#include "platform/web/WebBridge.h"

#include "platform/web/WebBridgeEndpoint.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebView.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

using namespace Qt::StringLiterals;

namespace platform {

WebBridge::WebBridge(WebView *webView) : QObject(webView) {
    endpoint_ = new WebBridgeEndpoint([this](const QString &token, const QString &url,
                                             const QString &message) { receive(token, url, message); },
                                      this);
    WebEngine::shared().attachBridge(webView, endpoint_);
}

WebBridge::~WebBridge() = default;

void WebBridge::registerHandler(const QString &name, Handler handler) {
    handlers_.insert(name, std::move(handler));
}

void WebBridge::receive(const QString &documentToken, const QString &documentUrl, const QString &message) {
    const QJsonObject call = QJsonDocument::fromJson(message.toUtf8()).object();
    const QJsonValue id = call.value(u"id"_s);
    const auto handler = handlers_.constFind(call.value(u"name"_s).toString());
    if (!id.isDouble() || handler == handlers_.constEnd()) return;

    Responder respond = [endpoint = QPointer(endpoint_), documentToken, id,
                         answered = std::make_shared<bool>(false)](const QJsonValue &answer) {
        if (*answered || !endpoint) return;
        *answered = true;
        QJsonObject reply{{u"id"_s, id}};
        if (!answer.isUndefined()) reply.insert(u"value"_s, answer);
        Q_EMIT endpoint->answered(documentToken,
                                  QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
    };
    // A copy: the handler may register or replace handlers while it runs.
    const Handler run = handler.value();
    run({call.value(u"payload"_s), QUrl(documentUrl)}, respond);
}

}  // namespace platform

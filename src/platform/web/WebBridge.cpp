#include "platform/web/WebBridge.h"

#include "platform/foundation/Guard.h"
#include "platform/web/WebBridgeEndpoint.h"
#include "platform/web/WebView.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <memory>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// The page's side: `orvo.call(name, payload, callback)`. Calls and answers travel as JSON texts in DOM
// events, the one thing that crosses from the page's script world to the bridge's.
constexpr auto kPageScript = R"JS(
(function () {
    'use strict';
    if (window.orvo) return;
    var callbacks = {};
    var nextId = 1;
    document.addEventListener('orvo:answer', function (event) {
        var answer = JSON.parse(event.detail);
        var callback = callbacks[answer.id];
        delete callbacks[answer.id];
        if (callback) callback(answer.value);
    });
    window.orvo = Object.freeze({
        call: function (name, payload, callback) {
            var id = nextId++;
            if (typeof callback === 'function') callbacks[id] = callback;
            document.dispatchEvent(new CustomEvent('orvo:call', {
                detail: JSON.stringify({id: id, name: String(name), payload: payload})
            }));
        }
    });
})();
)JS";

// The bridge's side, in its own world: the channel to the app, and a token naming this document so that
// answers meant for an earlier document never reach a later one.
constexpr auto kBridgeScript = R"JS(
(function () {
    'use strict';
    var token = Array.prototype.join.call(crypto.getRandomValues(new Uint32Array(4)), '-');
    var endpoint = null;
    var waiting = [];
    function post(message) { endpoint.post(token, location.href, message); }
    document.addEventListener('orvo:call', function (event) {
        if (typeof event.detail !== 'string') return;
        if (endpoint) post(event.detail); else waiting.push(event.detail);
    });
    new QWebChannel(qt.webChannelTransport, function (channel) {
        endpoint = channel.objects.orvoBridge;
        endpoint.answered.connect(function (to, answer) {
            if (to === token) document.dispatchEvent(new CustomEvent('orvo:answer', {detail: answer}));
        });
        waiting.forEach(function (message) { post(message); });
        waiting = [];
    });
})();
)JS";

QString channelLibrary() {
    QFile file(u":/qtwebchannel/qwebchannel.js"_s);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

QWebEngineScript mainFrameScript(const QString &name, const QString &source, quint32 world) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(false);
    return script;
}

}  // namespace

WebBridge::WebBridge(WebView *webView) : QObject(webView) {
    endpoint_ = new WebBridgeEndpoint([this](const QString &token, const QString &url,
                                             const QString &message) { receive(token, url, message); },
                                      this);
    QWebEnginePage *page = webView->page();
    auto *channel = new QWebChannel(page);
    channel->registerObject(u"orvoBridge"_s, endpoint_);
    page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    page->scripts().insert(mainFrameScript(u"orvo-bridge"_s,
                                           channelLibrary() + QString::fromUtf8(kBridgeScript),
                                           QWebEngineScript::ApplicationWorld));
    page->scripts().insert(
        mainFrameScript(u"orvo-page"_s, QString::fromUtf8(kPageScript), QWebEngineScript::MainWorld));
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

    // A call is answered once, and never after the page's endpoint is gone.
    Responder respond = guardOnce(endpoint_, [endpoint = endpoint_, documentToken,
                                              id](const QJsonValue &answer) {
        QJsonObject reply{{u"id"_s, id}};
        if (!answer.isUndefined()) reply.insert(u"value"_s, answer);
        Q_EMIT endpoint->answered(documentToken,
                                  QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
    });
    // A copy: the handler may register or replace handlers while it runs.
    const Handler run = handler.value();
    run({call.value(u"payload"_s), QUrl(documentUrl)}, respond);
}

}  // namespace platform

#include "platform/imclient/PushSocket.h"

#include "platform/imclient/ConfigApi.h"
#include "platform/imclient/IMLog.h"
#include "platform/net/TrustStore.h"

#include <QSslConfiguration>
#include <memory>

namespace PushSocket {

QWebSocket *create(QObject *parent) {
    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, parent);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(platform::net::trustedRoots());
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket->setSslConfiguration(tls);
    socket->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
    socket->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
    QObject::connect(socket, &QWebSocket::sslErrors, socket, [](const QList<QSslError> &errors) {
        for (const QSslError &error : errors)
            IMLog::write(IMLog::Error, QStringLiteral("TLS refused: %1").arg(error.errorString()));
    });
    return socket;
}

bool open(QWebSocket *socket) {
    const std::optional<QNetworkRequest> request = ConfigApi::handshakeRequest();
    if (!request) {
        IMLog::write(IMLog::Error, QStringLiteral("login refused: the identity holds a control character"));
        return false;
    }
    const QUrl url = request->url();
    IMLog::write(IMLog::Info, QStringLiteral("connecting to %1:%2").arg(url.host()).arg(url.port(443)));
    socket->open(*request);
    return true;
}

void onceClosed(QWebSocket *socket, QObject *context, std::function<void()> closed) {
    // A refused connection reports only an error, a dropped one only the state: listen to both, once.
    auto pending = std::make_shared<std::function<void()>>(std::move(closed));
    auto check = [socket, pending] {
        if (socket->state() != QAbstractSocket::UnconnectedState || !*pending) return;
        std::exchange(*pending, nullptr)();
    };
    QObject::connect(socket, &QWebSocket::stateChanged, context, check);
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), context, check);
}

}  // namespace PushSocket

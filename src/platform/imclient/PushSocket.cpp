/*
 * Wraps a QWebSocket as a PushLink. The constructor fixes TLS to the trust store's roots with peer
 * verification, caps incoming sizes, and maps the socket's signals onto connected, received and
 * closed. open takes its request from ConfigApi. close either aborts at once or closes in order,
 * and the link deletes itself afterwards.
 */
#include "platform/imclient/PushSocket.h"

#include "platform/imclient/ConfigApi.h"
#include "platform/imclient/IMLog.h"
#include "platform/net/TrustStore.h"

#include <QSslConfiguration>
#include <QTimer>

PushSocket::PushSocket(QObject *parent)
    : PushLink(parent), socket_(new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this)) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(platform::net::trustedRoots());
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket_->setSslConfiguration(tls);
    socket_->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
    socket_->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
    // The errors are only logged and nothing here ignores them, so a refused certificate fails the
    // handshake.
    connect(socket_, &QWebSocket::sslErrors, socket_, [](const QList<QSslError> &errors) {
        for (const QSslError &error : errors)
            IMLog::write(IMLog::Error, QStringLiteral("TLS refused: %1").arg(error.errorString()));
    });
    connect(socket_, &QWebSocket::connected, this, &PushLink::connected);
    connect(socket_, &QWebSocket::textMessageReceived, this, &PushLink::received);
    // A refused connection reports only an error, a dropped one only the state: listen to both.
    connect(socket_, &QWebSocket::stateChanged, this, &PushSocket::checkClosed);
    connect(socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            &PushSocket::checkClosed);
}

bool PushSocket::open() {
    const std::optional<QNetworkRequest> request = ConfigApi::handshakeRequest();
    if (!request) {
        IMLog::write(IMLog::Error, QStringLiteral("login refused: the identity holds a control character"));
        return false;
    }
    const QUrl url = request->url();
    // port(443) gives 443 when the URL names no port; only the host and port are logged.
    IMLog::write(IMLog::Info, QStringLiteral("connecting to %1:%2").arg(url.host()).arg(url.port(443)));
    socket_->open(*request);
    return true;
}

bool PushSocket::isConnected() const {
    return socket_->state() == QAbstractSocket::ConnectedState;
}

void PushSocket::send(const QString &text) {
    if (isConnected()) socket_->sendTextMessage(text);
}

void PushSocket::ping() {
    if (isConnected()) socket_->ping();
}

void PushSocket::close() {
    // Cuts every connection from the socket to this link, so closed cannot be emitted after close.
    socket_->disconnect(this);
    if (!isConnected()) {
        socket_->abort();
        deleteLater();
        return;
    }
    // Closed in order, after what is queued, so the server sees the session end; the link goes once the
    // server has answered, or after a grace period.
    socket_->flush();
    connect(socket_, &QWebSocket::disconnected, this, &QObject::deleteLater);
    // Whichever comes first, the server's disconnect or the timer, deletes the link; the timer has
    // this as context, so it is dropped once the link is gone.
    QTimer::singleShot(kCloseGraceMs, this, [this] {
        socket_->abort();
        deleteLater();
    });
    socket_->close();
}

QString PushSocket::errorString() const {
    return socket_->errorString();
}

void PushSocket::checkClosed() {
    // closedReported_ makes closed fire once, even though stateChanged and error may both arrive
    // for the same end.
    if (socket_->state() != QAbstractSocket::UnconnectedState || closedReported_) return;
    closedReported_ = true;
    Q_EMIT closed();
}

/*
 * Runs a TLS WebSocket server on the loopback address with the test certificate of the given host,
 * pointing ORVO_PUSH_URL at itself while listening. Each accepted socket gets a Connection record
 * holding its handshake headers, kept by shared pointer so the socket's signal lambdas keep it
 * alive. Every text frame is decoded and recorded, then logins, logouts and requests are answered
 * according to the login reply and request handler set. Frames the server starts itself go only to
 * connections marked logged in whose socket is still set.
 */
#include "FakePushServer.h"

#include "platform/imclient/PushFrame.h"

#include <QJsonDocument>
#include <QSslConfiguration>
#include <QWebSocket>
#include <QWebSocketServer>

using namespace Qt::StringLiterals;

namespace orvotest {

FakePushServer::FakePushServer(TestCertificates::Host host)
    : server_(std::make_unique<QWebSocketServer>(u"fake-push"_s, QWebSocketServer::SecureMode)) {
    const TestCertificates::Identity &identity = TestCertificates::shared().identity(host);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(identity.certificate());
    tls.setPrivateKey(identity.privateKey());
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_->setSslConfiguration(tls);
    connect(server_.get(), &QWebSocketServer::newConnection, this, &FakePushServer::accept);
    // Port 0 lets the system pick a free port. The environment variable is set only when listening
    // succeeded, and lasts as long as pointed_.
    if (server_->listen(QHostAddress::LocalHost, 0))
        pointed_ = std::make_unique<ScopedEnvironment>("ORVO_PUSH_URL", url().toUtf8());
}

FakePushServer::~FakePushServer() {
    for (const auto &connection : connections_)
        if (connection->socket) connection->socket->abort();
    server_->close();
}

QString FakePushServer::url() const {
    return u"wss://localhost:%1/imclient"_s.arg(port());
}

quint16 FakePushServer::port() const {
    return server_->serverPort();
}

void FakePushServer::accept() {
    // Drains every pending connection, since one newConnection signal may cover several.
    while (QWebSocket *socket = server_->nextPendingConnection()) {
        // Parented to the server so that sockets still alive are deleted with it.
        socket->setParent(this);
        auto connection = std::make_shared<Connection>();
        connection->socket = socket;
        const QNetworkRequest request = socket->request();
        for (const QByteArray &name : request.rawHeaderList())
            connection->headers.insert(name.toLower(), request.rawHeader(name));
        connections_.append(connection);
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, connection](const QString &text) { onFrame(*connection, text); });
        // The record stays in connections_, so connectionCount() still counts it, but its socket
        // is cleared, and every sender checks that before writing.
        connect(socket, &QWebSocket::disconnected, this, [connection] {
            connection->loggedIn = false;
            connection->socket->deleteLater();
            connection->socket = nullptr;
        });
    }
}

void FakePushServer::onFrame(Connection &connection, const QString &text) {
    const QJsonObject frame = PushFrame::decode(text);
    frames_.append(frame);
    const QString type = PushFrame::type(frame);
    if (type == PushFrame::Login) {
        connection.loggedIn = true;
        // With loginReply_ nullopt the login waits, marked unanswered, until answerLogins(). It
        // already counts as logged in, so pushes reach it meanwhile.
        connection.loginUnanswered = true;
        if (loginReply_) answerLogin(connection, *loginReply_);
    } else if (type == PushFrame::Logout) {
        connection.loggedIn = false;
        connection.socket->sendTextMessage(PushFrame::encode(PushFrame::make(PushFrame::LogoutAck)));
    } else if (type == PushFrame::Request && requestHandler_) {
        QJsonObject answer =
            requestHandler_(frame.value(u"cmd"_s).toString(), frame.value(u"data"_s).toString());
        if (answer.isEmpty()) return;
        // The request's id is copied into the answer so the client can match the response to it.
        answer.insert(u"id"_s, frame.value(u"id"_s));
        connection.socket->sendTextMessage(PushFrame::encode(PushFrame::make(PushFrame::Response, answer)));
    }
}

void FakePushServer::answerLogin(Connection &connection, int code) {
    connection.loginUnanswered = false;
    // Only LoginAccepted keeps the connection logged in; a refusal such as 1 clears it, so later
    // pushes skip it.
    connection.loggedIn = code == PushFrame::LoginAccepted;
    connection.socket->sendTextMessage(
        PushFrame::encode(PushFrame::make(PushFrame::LoginAck, {{u"code"_s, code}})));
}

void FakePushServer::answerLogins(int code) {
    for (const auto &connection : connections_)
        if (connection->socket && connection->loginUnanswered) answerLogin(*connection, code);
}

void FakePushServer::sendToLoggedIn(const QJsonObject &frame) {
    for (const auto &connection : connections_)
        if (connection->socket && connection->loggedIn)
            connection->socket->sendTextMessage(PushFrame::encode(frame));
}

void FakePushServer::push(const QString &message) {
    sendToLoggedIn(PushFrame::make(PushFrame::Message, {{u"body"_s, message}}));
}

void FakePushServer::reportOtherLogin() {
    sendToLoggedIn(PushFrame::make(PushFrame::OtherLogin));
}

void FakePushServer::logOutAccount() {
    sendToLoggedIn(PushFrame::make(PushFrame::KickOut));
}

void FakePushServer::dropConnections() {
    for (const auto &connection : connections_)
        if (connection->socket) connection->socket->abort();
}

int FakePushServer::openConnectionCount() const {
    // Counts only sockets still in ConnectedState, unlike connectionCount(), which counts every
    // connection accepted.
    return int(std::count_if(connections_.begin(), connections_.end(), [](const auto &connection) {
        return connection->socket && connection->socket->state() == QAbstractSocket::ConnectedState;
    }));
}

QList<QJsonObject> FakePushServer::frames(const QString &type) const {
    // An empty type means no filter.
    if (type.isEmpty()) return frames_;
    QList<QJsonObject> matching;
    for (const QJsonObject &frame : frames_)
        if (PushFrame::type(frame) == type) matching.append(frame);
    return matching;
}

QJsonObject FakePushServer::lastLoginFrame() const {
    const QList<QJsonObject> logins = frames(PushFrame::Login);
    return logins.isEmpty() ? QJsonObject() : logins.last();
}

QJsonObject FakePushServer::lastLoginText() const {
    // The login frame's body carries JSON text, parsed here; with no login at all this yields an
    // empty object.
    return QJsonDocument::fromJson(lastLoginFrame().value(u"body"_s).toString().toUtf8()).object();
}

QByteArray FakePushServer::lastHeader(const QByteArray &name) const {
    // Reads the most recently accepted connection, whether or not it is still open.
    return connections_.isEmpty() ? QByteArray() : connections_.last()->headers.value(name.toLower());
}

}  // namespace orvotest

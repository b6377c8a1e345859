/*
 * Runs a localhost HTTPS server. For each connection it gathers bytes until holdsWholeRequest sees
 * a full request, then counts it and disconnects. The socket deletes itself once it is
 * disconnected.
 */
#include "ClosingServer.h"

#include <QSslSocket>
#include <memory>

namespace orvotest {

namespace {

// Whether `received` holds a whole request: its head and as many body bytes as the head announces.
bool holdsWholeRequest(const QByteArray &received) {
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0) return false;
    qint64 length = 0;
    for (const QByteArray &line : received.left(headEnd).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            length = line.mid(colon + 1).trimmed().toLongLong();
    }
    // The bytes past the blank line must reach Content-Length. With "Content-Length: 5" and 3 body
    // bytes it keeps waiting; without that header the head alone is whole.
    return received.size() - (headEnd + 4) >= length;
}

}  // namespace

ClosingServer::ClosingServer() {
    TestCertificates::shared();  // makes the client trust the authority
    // The system picks a free port, and url() reads it back.
    listen(QHostAddress::LocalHost);
}

QString ClosingServer::url(const QString &path) const {
    return QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}

void ClosingServer::incomingConnection(qintptr descriptor) {
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    const TestCertificates::Identity &identity = TestCertificates::shared().organiser;
    socket->setLocalCertificate(identity.certificate());
    socket->setPrivateKey(identity.privateKey());
    // Each connection owns its own buffer, kept alive by the lambda and cleared once a request is
    // counted.
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::readyRead, this, [this, socket, received] {
        *received += socket->readAll();
        if (!holdsWholeRequest(*received)) return;
        received->clear();
        ++count_;
        socket->disconnectFromHost();
    });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    socket->startServerEncryption();
}

}  // namespace orvotest

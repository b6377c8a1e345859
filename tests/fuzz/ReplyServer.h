/*
 * Runs a loopback HTTP server inside the fuzz process that answers each complete request with the
 * bytes in reply and counts its answers. pointApiAt points the organiser's API at this server's
 * port, so each test sets reply before it makes a call.
 */
#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdlib>

namespace orvofuzz {

// A small HTTP server in the fuzz process: answers every request, once its body has arrived, with the
// current reply and closes the connection.
class ReplyServer : public QTcpServer {
public:
    // Read when an answer is written, not when the connection opens, so it must be set before the
    // request completes.
    QByteArray reply;
    int answered = 0;

    ReplyServer() {
        // Listens on any free loopback port; if it cannot listen, the process aborts.
        if (!listen(QHostAddress::LocalHost)) std::abort();
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                // Each socket accumulates its own bytes in received_ until its request is whole.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answerWhenRead(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

private:
    // Waits for the blank line that ends the headers and then for Content-Length body bytes. For
    // example, headers ending at offset 40 with length 10 need 54 bytes in all. With no such
    // header, the length is 0.
    void answerWhenRead(QTcpSocket *socket) {
        QByteArray &seen = received_[socket];
        seen += socket->readAll();
        const qsizetype end = seen.indexOf("\r\n\r\n");
        if (end < 0) return;
        qsizetype length = 0;
        for (const QByteArray &line : seen.left(end).split('\n'))
            if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
        if (seen.size() < end + 4 + length) return;
        // The buffer is dropped before answering, so a later readyRead on this socket starts a new
        // request.
        received_.remove(socket);
        ++answered;
        socket->write(
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
            QByteArray::number(reply.size()) + "\r\n\r\n" + reply);
        socket->disconnectFromHost();
    }

    QHash<QTcpSocket *, QByteArray> received_;
};

// Sends the organiser's calls to the server.
inline void pointApiAt(const ReplyServer &server) {
    // The base URL carries the server's own port, so each process reaches the server it made.
    qputenv("ORVO_API_BASE", QStringLiteral("http://127.0.0.1:%1/ovapi/").arg(server.serverPort()).toUtf8());
    OVInterface::sharedInterface().initDomain();
}

}  // namespace orvofuzz

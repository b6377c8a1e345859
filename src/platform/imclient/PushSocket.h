#pragma once

#include <QObject>
#include <QWebSocket>

namespace PushSocket {

// A new WebSocket for the push server over TLS that verifies the certificate chain and the host
// name. Refused certificates go to the log. Wire its signals, then open() it.
QWebSocket *create(QObject *parent);
// Opens it to ConfigApi's address with ConfigApi's identity.
void open(QWebSocket *socket);
// Calls closed once the socket is down, whether it never connected or lost its connection.
void onceClosed(QWebSocket *socket, QObject *context, std::function<void()> closed);

}  // namespace PushSocket

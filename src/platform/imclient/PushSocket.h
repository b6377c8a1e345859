#pragma once

#include <QObject>
#include <QWebSocket>

namespace PushSocket {

// The largest message the server may send; a larger one closes the connection.
inline constexpr quint64 kMaxMessageBytes = 1024 * 1024;

// A new WebSocket for the push server over TLS that verifies the certificate chain and the host
// name. Refused certificates go to the log; a message above kMaxMessageBytes closes it. Wire its signals,
// then open() it.
QWebSocket *create(QObject *parent);
// Opens it to ConfigApi's address with ConfigApi's identity; false (and nothing sent) when that identity
// cannot travel in a header.
bool open(QWebSocket *socket);
// Calls closed once the socket is down, whether it never connected or lost its connection.
void onceClosed(QWebSocket *socket, QObject *context, std::function<void()> closed);

}  // namespace PushSocket

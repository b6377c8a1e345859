#pragma once

#include "platform/imclient/PushLink.h"

#include <QWebSocket>

// The push server's link: a WebSocket over TLS that verifies the certificate chain and the host name, to
// ConfigApi's address with ConfigApi's identity. Refused certificates go to the log; a message above
// kMaxMessageBytes closes it.
class PushSocket : public PushLink {
    Q_OBJECT
public:
    // The largest message the server may send.
    static constexpr quint64 kMaxMessageBytes = 1024 * 1024;
    // How long a closing socket waits for the server's answer before it is dropped.
    static constexpr int kCloseGraceMs = 5000;

    explicit PushSocket(QObject *parent);
    static PushLink *make(QObject *parent) { return new PushSocket(parent); }

    // False when ConfigApi's identity cannot travel in a header.
    bool open() override;
    bool isConnected() const override;
    void send(const QString &text) override;
    void ping() override;
    void close() override;
    QString errorString() const override;

private:
    void checkClosed();

    QWebSocket *socket_;
    bool closedReported_ = false;
};

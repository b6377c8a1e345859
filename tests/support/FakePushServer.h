#pragma once

#include "ScopedEnvironment.h"
#include "TestCertificates.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWebSocket;
class QWebSocketServer;

namespace orvotest {

// The push server for tests: a TLS WebSocket server on 127.0.0.1 speaking the push frames. It answers
// logins, records every frame and handshake, and can push messages, drop connections, report a
// sign-in elsewhere or log the account out. Runs on the main thread's event loop, so tests wait with
// waitUntil. Points the app's push address at itself (wss://localhost:<port>/imclient) while it lives.
class FakePushServer : public QObject {
    Q_OBJECT
public:
    // The fields of the "resp" frame for one request ({"data": text} or {"error": ...}); an empty
    // object leaves the request unanswered.
    using RequestHandler = std::function<QJsonObject(const QString &cmd, const QString &data)>;

    explicit FakePushServer(TestCertificates::Host host = TestCertificates::Host::Organiser);
    ~FakePushServer() override;

    QString url() const;
    quint16 port() const;

    // The code of the answer to every login (0 accepted, 1 refused, 2 version too low); nullopt: none.
    void setLoginReply(std::optional<int> code) { loginReply_ = code; }
    void setRequestHandler(RequestHandler handler) { requestHandler_ = std::move(handler); }

    // Answers every login still waiting (after setLoginReply(std::nullopt)).
    void answerLogins(int code);
    // To every connection that has sent a login and was not refused, answered yet or not.
    void push(const QString &message);
    void reportOtherLogin();
    void logOutAccount();
    void dropConnections();

    int connectionCount() const { return int(connections_.size()); }
    int openConnectionCount() const;
    // Every frame received, oldest first; of one type when given.
    QList<QJsonObject> frames(const QString &type = {}) const;
    // The latest login frame and the login text it carried, parsed.
    QJsonObject lastLoginFrame() const;
    QJsonObject lastLoginText() const;
    // A handshake header of the latest connection.
    QByteArray lastHeader(const QByteArray &name) const;

private:
    struct Connection {
        QWebSocket *socket = nullptr;
        QMap<QByteArray, QByteArray> headers;
        bool loggedIn = false;
        bool loginUnanswered = false;
    };

    void accept();
    void onFrame(Connection &connection, const QString &text);
    void sendToLoggedIn(const QJsonObject &frame);
    void answerLogin(Connection &connection, int code);

    std::unique_ptr<QWebSocketServer> server_;
    std::unique_ptr<ScopedEnvironment> pointed_;
    QList<std::shared_ptr<Connection>> connections_;
    QList<QJsonObject> frames_;
    std::optional<int> loginReply_ = 0;
    RequestHandler requestHandler_;
};

}  // namespace orvotest

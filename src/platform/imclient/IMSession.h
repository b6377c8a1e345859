#pragma once

#include "platform/imclient/IMClientDelegate.h"
#include "platform/imclient/PushLink.h"

#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <atomic>
#include <memory>

// The push client's working half: lives on the client's thread and is only touched there.
class IMSession : public QObject {
    Q_OBJECT
public:
    // Over the push server's WebSocket.
    IMSession();
    // Over the links makeLink makes (a fake server for fuzzing).
    explicit IMSession(PushLink::Factory makeLink);
    ~IMSession() override;

    std::atomic<IMClientDelegate *> delegate{nullptr};

    void login(const QString &loginJson);
    void logout();
    void networkChange();
    void enterBackground();
    void enterForeground();

    // How long the server may take to answer a login, and the longest pause between reconnects.
    static constexpr double kLoginTimeout = 10.0;
    static constexpr double kMaxBackoff = 60.0;

private:
    enum Alarm { ReconnectAlarm, LoginTimeoutAlarm, AlarmCount };

    void connectNow();
    void closeQuietly();
    void scheduleReconnect();
    void send(const QJsonObject &frame);
    void report(unsigned state);
    void onConnected();
    void onDisconnected();
    void onFrame(const QString &text);
    void onLoginAck(int code);
    void endSession();

    // Alarms run on the scheduler (a virtual clock in tests) and land on this thread; re-arming or
    // cancelling makes an earlier shot of the same alarm a no-op.
    void arm(Alarm alarm, double seconds);
    void cancel(Alarm alarm) { ++generation_[alarm]; }
    void fire(Alarm alarm, quint64 ticket);

    struct Relay {
        QMutex mutex;
        IMSession *target = nullptr;
    };
    std::shared_ptr<Relay> relay_;
    quint64 generation_[AlarmCount] = {};

    PushLink::Factory makeLink_;
    PushLink *link_ = nullptr;
    QString loginText_;        // kept in memory only, to sign in again after a reconnect
    bool wantOnline_ = false;  // signed in and not ended by the server or a logout
    bool loggedIn_ = false;
    double backoff_ = 1.0;
};

#pragma once

#include "platform/imclient/PushLink.h"
#include "platform/imclient/ReqClientDelegate.h"

#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <atomic>
#include <map>

// The request client's working half: lives on the client's thread and is only touched there.
class ReqSession : public QObject {
    Q_OBJECT
public:
    // Over the push server's WebSocket.
    ReqSession();
    // Over the links makeLink makes (a fake server for fuzzing).
    explicit ReqSession(PushLink::Factory makeLink);

    std::atomic<ReqClientDelegate *> delegate{nullptr};

    void request(int reqId, const QString &cmd, const QString &data);
    void cancel(int reqId);
    void keepAlive();

private:
    void connectNow();
    void onConnected();
    void onClosed();
    void onFrame(const QString &text);
    void answer(int reqId, unsigned code, const QString &data = {});

    PushLink::Factory makeLink_;
    PushLink *link_ = nullptr;
    std::map<int, QJsonObject> waiting_;  // frames to send once the channel is up, by id
    QSet<int> sent_;                      // sent and not yet answered
};

#pragma once

#include "platform/imclient/ReqClientDelegate.h"

#include <QString>
#include <QThread>
#include <functional>

class ReqSession;

// Named commands with a text payload over the push server's WebSocket, each answered once
// (unless cancelled) through the delegate. Works on a thread of its own.
class ReqClient {
public:
    enum TransportCode : unsigned {
        Delivered = 0,
        ParameterError = 1,    // no command, a negative id, or the server refused the frame
        ConnectionFailed = 2,  // the channel could not be opened or was lost before the answer
    };

    ReqClient();
    ~ReqClient();
    ReqClient(const ReqClient &) = delete;
    ReqClient &operator=(const ReqClient &) = delete;

    // Not owned; it must stay alive until replaced or the client is gone.
    void setDelegate(ReqClientDelegate *delegate);
    void requestWithId(int reqId, const QString &cmd, const QString &data);
    // The request is forgotten: its answer, if any comes, is dropped.
    void cancel(int reqId);
    // Opens the channel when it is down, pings it when it is up.
    void keepAlive();

private:
    void post(std::function<void(ReqSession &)> call);

    QThread thread_;
    ReqSession *session_;
};

#pragma once

#include <QString>

// What the push channel tells the application, always on the main thread.
class HLIMClientCallbackDelegate {
public:
    virtual void imClientDidOutputLog(const QString &log) = 0;
    // The account was logged out of the channel (by the server or from another device's session).
    virtual void imClientDidLoginOut() = 0;
    virtual void imClientDidTimeout() = 0;
    virtual void imClientDidOk() = 0;
    virtual void imClientDidReceiveMessage(const QString &message) = 0;

protected:
    ~HLIMClientCallbackDelegate() = default;
};

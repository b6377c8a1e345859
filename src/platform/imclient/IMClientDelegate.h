#pragma once

#include <QString>
#include <QVariant>

// What the push client reports. Every call arrives on the client's own thread.
class IMClientDelegate {
public:
    // The channel's state; see IMClient::NetState.
    virtual void onNetStat(unsigned state) = 0;
    // One pushed message text, as the server sent it.
    virtual void onMessage(const QString &message) = 0;
    // The same account signed in on another device; the channel stays down until the next login.
    virtual void onOtherLogin(const QVariant &info) = 0;

protected:
    ~IMClientDelegate() = default;
};

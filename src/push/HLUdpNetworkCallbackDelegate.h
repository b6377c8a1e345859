#pragma once

#include <QString>
#include <QVariantMap>

// Optional hooks of the request channel's owner; each does nothing unless overridden.
class HLUdpNetworkCallbackDelegate {
public:
    // Parameters added to every request (not part of its signed token).
    virtual QVariantMap udpNetworkPreParamer() { return {}; }
    // The server's code text of every reply whose code is not "0".
    virtual void udpNetworkCommonReqErrorCallback(const QString &) {}
    virtual void udpNetworkOutputLog(const QString &) {}

protected:
    ~HLUdpNetworkCallbackDelegate() = default;
};

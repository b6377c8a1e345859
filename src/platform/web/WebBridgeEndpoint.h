#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace platform {

// The one object the bridge publishes on a page's channel, seen only by the bridge's own script world.
class WebBridgeEndpoint : public QObject {
    Q_OBJECT
public:
    using Receiver =
        std::function<void(const QString &documentToken, const QString &documentUrl, const QString &message)>;

    explicit WebBridgeEndpoint(Receiver receiver, QObject *parent = nullptr)
        : QObject(parent), receiver_(std::move(receiver)) {}

    // A call of the document that holds `documentToken`; `message` is the page's JSON text.
    Q_INVOKABLE void post(const QString &documentToken, const QString &documentUrl, const QString &message) {
        receiver_(documentToken, documentUrl, message);
    }

Q_SIGNALS:
    // Every document hears it; only the one holding the token passes it to its page.
    void answered(const QString &documentToken, const QString &answer);

private:
    Receiver receiver_;
};

}  // namespace platform

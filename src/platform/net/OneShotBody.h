#pragma once

#include <QByteArray>
#include <QIODevice>

namespace platform::net {

// A request body that can be read once. When a connection closes before the reply, the network layer
// rewinds the body and sends the request again on a new connection, unseen by the caller; this body
// refuses to rewind once any of it has gone out, so the request leaves at most once and the lost
// connection ends it as a failure.
class OneShotBody : public QIODevice {
public:
    explicit OneShotBody(QByteArray bytes, QObject *parent = nullptr);

    bool isSequential() const override { return false; }
    qint64 size() const override { return bytes_.size(); }
    bool seek(qint64 position) override;
    bool reset() override { return seek(0); }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray bytes_;
    bool handedOut_ = false;
};

}  // namespace platform::net

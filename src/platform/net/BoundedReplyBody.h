#pragma once

#include <QByteArray>
#include <QList>

class QNetworkReply;
class QNetworkRequest;

namespace platform::net {

// The body of a reply, taken as it arrives and held to a limit. No reply the app asks for comes near the
// limit; a longer one is broken or hostile, and is given up as soon as it passes the limit (or announces a
// length past it), so it never costs more memory than the limit.
class BoundedReplyBody {
public:
    static constexpr qint64 kDefaultLimit = 16 * 1024 * 1024;

    explicit BoundedReplyBody(qint64 limit = kDefaultLimit) : limit_(limit) {}

    // Asks for the body as it is: a compressed one would be inflated by the network layer in large steps
    // before any of it could be counted here.
    static void prepare(QNetworkRequest &request);
    // Keeps the reply's own buffer small, so that the body is held here and not twice.
    static void prepare(QNetworkReply *reply);
    // Takes what has arrived; false once the body or its announced length passes the limit.
    bool collect(QNetworkReply *reply);

    qint64 size() const { return size_; }
    QByteArray take();

private:
    qint64 limit_;
    qint64 size_ = 0;
    QList<QByteArray> chunks_;
};

}  // namespace platform::net

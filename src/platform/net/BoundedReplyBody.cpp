#include "platform/net/BoundedReplyBody.h"

#include <QNetworkReply>

namespace platform::net {

namespace {

constexpr qint64 kReadBufferBytes = 256 * 1024;

}  // namespace

void BoundedReplyBody::prepare(QNetworkReply *reply) {
    reply->setReadBufferSize(kReadBufferBytes);
}

bool BoundedReplyBody::collect(QNetworkReply *reply) {
    bool announced = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&announced);
    if (announced && length > limit_) return false;
    while (reply->bytesAvailable() > 0) {
        if (size_ + reply->bytesAvailable() > limit_) return false;
        QByteArray chunk = reply->read(reply->bytesAvailable());
        if (chunk.isEmpty()) break;
        size_ += chunk.size();
        chunks_.append(std::move(chunk));
    }
    return true;
}

QByteArray BoundedReplyBody::take() {
    QByteArray body;
    if (chunks_.size() == 1) {
        body = std::move(chunks_.first());
    } else {
        body.reserve(size_);
        for (const QByteArray &chunk : std::as_const(chunks_)) body += chunk;
    }
    chunks_.clear();
    size_ = 0;
    return body;
}

}  // namespace platform::net

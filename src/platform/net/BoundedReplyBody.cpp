#include "platform/net/BoundedReplyBody.h"

#include <QNetworkReply>

namespace platform::net {

namespace {

constexpr qint64 kReadBufferBytes = 256 * 1024;

}  // namespace

void BoundedReplyBody::prepare(QNetworkRequest &request) {
    request.setRawHeader("Accept-Encoding", "identity");
}

void BoundedReplyBody::prepare(QNetworkReply *reply) {
    reply->setReadBufferSize(kReadBufferBytes);
    // A request with a body starts its transfer at the reply's next turn, and a size set before that
    // never reaches the transfer, which would then read the whole reply ahead of us: set it again once
    // the transfer exists.
    QMetaObject::invokeMethod(
        reply, [reply] { reply->setReadBufferSize(kReadBufferBytes); }, Qt::QueuedConnection);
}

bool BoundedReplyBody::collect(QNetworkReply *reply) {
    bool announced = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&announced);
    if (announced && length > limit_) return false;
    while (reply->bytesAvailable() > 0) {
        const qint64 available = reply->bytesAvailable();
        if (size_ + available > limit_) return false;
        // Sized exactly: a chunk read by QIODevice::read(qint64) may reserve up to twice its size.
        QByteArray chunk(available, Qt::Uninitialized);
        const qint64 read = reply->read(chunk.data(), available);
        if (read <= 0) break;
        chunk.truncate(read);
        size_ += read;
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

/*
 * Serves a fixed byte array as a read-only device whose position moves forward freely but can go
 * back only until the first byte has been read.
 */
#include "platform/net/OneShotBody.h"

#include <cstring>

namespace platform::net {

OneShotBody::OneShotBody(QByteArray bytes, QObject *parent) : QIODevice(parent), bytes_(std::move(bytes)) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool OneShotBody::seek(qint64 position) {
    // Once any byte has been read, a move backward fails, so the network layer cannot resend the
    // body.
    if (handedOut_ && position < pos()) return false;
    return QIODevice::seek(position);
}

qint64 OneShotBody::readData(char *data, qint64 maxSize) {
    const qint64 count = qMin(maxSize, bytes_.size() - pos());
    if (count <= 0) return 0;
    std::memcpy(data, bytes_.constData() + pos(), size_t(count));
    handedOut_ = true;
    return count;
}

}  // namespace platform::net

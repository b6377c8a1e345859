/*
 * Hashes the bytes with MD5 through QCryptographicHash and returns the lower-case hex digest.
 */
#include "platform/foundation/Md5.h"

#include <QCryptographicHash>

namespace platform {

QString md5Hex(const QByteArray &bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

}  // namespace platform

#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// 32 lower-case hexadecimal digits of the MD5 digest of bytes.
QString md5Hex(const QByteArray &bytes);

}  // namespace platform

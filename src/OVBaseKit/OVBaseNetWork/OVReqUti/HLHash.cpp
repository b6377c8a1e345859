#include "OVBaseKit/OVBaseNetWork/OVReqUti/HLHash.h"

#include "platform/foundation/Md5.h"

QString hl_hash(const QString &text) {
    QByteArray bytes = text.toUtf8();
    // The digest covers the text as a C string: up to the first zero byte.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0) bytes.truncate(zero);
    return platform::md5Hex(bytes);
}

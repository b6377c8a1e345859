/*
 * Scans the text once and returns its UTF-8 bytes, or nothing at the first control character.
 */
#include "platform/net/HeaderValue.h"

#include "platform/foundation/Logger.h"

namespace platform::net {

std::optional<QByteArray> headerValue(const QString &method, const char *header, const QString &text) {
    for (const QChar c : text) {
        // Other_Control holds tab as well as CR and LF, so a tab is refused too.
        if (c.category() == QChar::Other_Control) {
            log::error("{}: request not made, its {} header would hold a control character", method, header);
            return std::nullopt;
        }
    }
    return text.toUtf8();
}

}  // namespace platform::net

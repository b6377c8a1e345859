#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform::net {

// The one way a text from outside (a session token, a cookie, an account) becomes a header value. A text
// holding CR, LF or another control character could end the header line and forge another: it is refused,
// and the refusal is logged with the method and the header's name, never the value. Callers make no
// request without the header's value.
std::optional<QByteArray> headerValue(const QString &method, const char *header, const QString &text);

}  // namespace platform::net

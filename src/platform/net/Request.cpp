/*
 * Builds the url-encoded form: an empty form gives an empty body, and {a: "1 2"} gives "a=1%202".
 */
#include "platform/net/Request.h"

namespace platform::net {

QByteArray Request::encodedForm() const {
    QByteArray body;
    for (const auto &[key, value] : form) {
        if (!body.isEmpty()) body += '&';
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

}  // namespace platform::net

#pragma once

#include <QNetworkReply>
#include <QString>

namespace platform::net {

// Why a request ended without a reply. `code` speaks Qt's vocabulary so callers can tell a time-out from a
// refused certificate; `cancelled` is set only when the app itself cancelled the request, so screens that
// cancel their own requests can stay silent.
struct Error {
    QNetworkReply::NetworkError code = QNetworkReply::UnknownNetworkError;
    int httpStatus = 0;  // the status line's code when the server answered, else 0
    QString text;
    bool cancelled = false;
    // The server answered with a body past the reply limit; it was given up unread.
    bool tooLarge = false;

    bool timedOut() const { return code == QNetworkReply::TimeoutError; }
};

}  // namespace platform::net

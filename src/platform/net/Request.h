#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <utility>

namespace platform::net {

// One HTTP request. A POST sends `form` as an url-encoded body; a GET appends `form` (when any) to the URL's
// query. Every key and value is percent-encoded on its own, so "+", "&", "=" and line breaks arrive intact.
struct Request {
    enum class Method { Get, Post };

    Method method = Method::Post;
    QUrl url;
    QList<std::pair<QString, QString>> form;
    QList<std::pair<QByteArray, QByteArray>> headers;
    // Bytes received and expected (0 or less while unknown), on the main thread as the body arrives.
    std::function<void(qint64 received, qint64 expected)> downloadProgress;

    // The url-encoded form: key=value pairs joined by "&".
    QByteArray encodedForm() const;
};

}  // namespace platform::net

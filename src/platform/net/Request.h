#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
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

    // The url-encoded form: key=value pairs joined by "&".
    QByteArray encodedForm() const;
};

}  // namespace platform::net

#include "platform/net/MultipartForm.h"

#include <QRandomGenerator>

namespace platform::net {

namespace {

// A name goes into a header line between quotes: quotes, backslashes and control characters could end
// the header or forge another, so they become "_".
QByteArray quoted(QString name) {
    for (QChar &c : name)
        if (c == u'"' || c == u'\\' || c.category() == QChar::Other_Control) c = u'_';
    return '"' + name.toUtf8() + '"';
}

}  // namespace

MultipartForm::MultipartForm() {
    quint32 random[4];
    QRandomGenerator::global()->fillRange(random);
    boundary_ = "orvo-" + QByteArray(reinterpret_cast<const char *>(random), sizeof random).toHex();
}

void MultipartForm::addField(const QString &name, const QString &value) {
    addPart("Content-Disposition: form-data; name=" + quoted(name), value.toUtf8());
}

void MultipartForm::addFile(const QString &name, const QString &fileName, const QByteArray &bytes) {
    addPart("Content-Type: application/octet-stream\r\nContent-Disposition: form-data; name=" + quoted(name) +
                "; filename=" + quoted(fileName),
            bytes);
}

void MultipartForm::addPart(const QByteArray &headers, const QByteArray &bytes) {
    parts_ += "--" + boundary_ + "\r\n" + headers + "\r\n\r\n" + bytes + "\r\n";
}

QByteArray MultipartForm::contentType() const {
    return "multipart/form-data; boundary=" + boundary_;
}

QByteArray MultipartForm::body() const {
    return parts_ + "--" + boundary_ + "--\r\n";
}

}  // namespace platform::net

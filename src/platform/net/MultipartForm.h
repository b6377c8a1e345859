#pragma once

#include <QByteArray>
#include <QString>

namespace platform::net {

// A "multipart/form-data" body built in memory, so that it can travel as a OneShotBody.
class MultipartForm {
public:
    MultipartForm();

    void addField(const QString &name, const QString &value);
    void addFile(const QString &name, const QString &fileName, const QByteArray &bytes);

    // The value of the Content-Type header that names the boundary.
    QByteArray contentType() const;
    // The parts and the closing boundary.
    QByteArray body() const;

private:
    void addPart(const QByteArray &headers, const QByteArray &bytes);

    QByteArray boundary_;
    QByteArray parts_;
};

}  // namespace platform::net

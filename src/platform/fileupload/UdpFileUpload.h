#pragma once

#include "platform/fileupload/RefCountedPtr.h"

#include <QByteArray>
#include <QString>

// One file of an upload job: read from a path when the job sends it, or held as bytes.
class UdpFileUpload : public RefCountInterface {
public:
    UdpFileUpload(quint32 uid, const QString &name, const QString &filePath);
    // Copies the bytes; the copy belongs to this file and goes with it.
    UdpFileUpload(quint32 uid, const QString &name, const char *bytes, quint32 length);

    // The log-file domain the server files this upload under; none for ordinary files.
    void SetFileDomain(const QString &domain);

    quint32 uid() const { return uid_; }
    QString name() const { return name_; }
    QString filePath() const { return filePath_; }
    bool hasBytes() const { return hasBytes_; }
    QByteArray bytes() const { return bytes_; }
    QString fileDomain() const { return fileDomain_; }

private:
    quint32 uid_;
    QString name_;
    QString filePath_;
    bool hasBytes_ = false;
    QByteArray bytes_;
    QString fileDomain_;
};

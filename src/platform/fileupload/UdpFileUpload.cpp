/*
 * Builds an upload file either from a path, read when the file is sent, or from a copy of its
 * bytes marked by hasBytes_. The domain is set separately and is sent only when non-empty.
 */
#include "platform/fileupload/UdpFileUpload.h"

UdpFileUpload::UdpFileUpload(quint32 uid, const QString &name, const QString &filePath)
    : uid_(uid), name_(name), filePath_(filePath) {}

UdpFileUpload::UdpFileUpload(quint32 uid, const QString &name, const char *bytes, quint32 length)
    : uid_(uid), name_(name), hasBytes_(true), bytes_(bytes, qsizetype(length)) {}

void UdpFileUpload::SetFileDomain(const QString &domain) {
    fileDomain_ = domain;
}

/*
 * Holds a job's files and result addresses behind one mutex, so the caller's thread can add files
 * while the transfer thread reads the list and records addresses. Each getter returns a copy.
 */
#include "platform/fileupload/UdpFileUploadTask.h"

UdpFileUploadTask::UdpFileUploadTask(const QString &guid) : guid_(guid) {}

void UdpFileUploadTask::AddUploadFile(RefCountedPtr<UdpFileUpload> file) {
    // A null file is ignored rather than added.
    if (!file) return;
    QMutexLocker lock(&mutex_);
    files_.append(std::move(file));
}

QStringList UdpFileUploadTask::GetResultUrl() const {
    QMutexLocker lock(&mutex_);
    return resultUrls_;
}

QList<RefCountedPtr<UdpFileUpload>> UdpFileUploadTask::files() const {
    QMutexLocker lock(&mutex_);
    return files_;
}

void UdpFileUploadTask::addResultUrl(const QString &url) {
    QMutexLocker lock(&mutex_);
    resultUrls_.append(url);
}

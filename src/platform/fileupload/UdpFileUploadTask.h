#pragma once

#include "platform/fileupload/RefCountedPtr.h"
#include "platform/fileupload/UdpFileUpload.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

// One upload job, known by its guid: its files go up in the order they were added. A subclass
// hears the job's progress and its end, on the transfer's own thread.
class UdpFileUploadTask : public RefCountInterface {
public:
    enum Result {
        Stored = 100,          // every file is stored; GetResultUrl lists their addresses in file order
        Refused = 101,         // a file server refused a file
        FileUnreadable = 102,  // a file given by path could not be read
        Unreachable = 103,     // no file server of the list could be reached
    };

    explicit UdpFileUploadTask(const QString &guid);

    void AddUploadFile(RefCountedPtr<UdpFileUpload> file);
    QString GetGuid() const { return guid_; }
    QStringList GetResultUrl() const;

    virtual void OnTaskFinish(int result) = 0;
    // total files, files completed, percent of the current file sent, index of the current file.
    virtual void OnTaskProgress(int total, int completed, int rate, int fileIndex) = 0;

    QList<RefCountedPtr<UdpFileUpload>> files() const;
    // The transfer records each stored address as the server answers.
    void addResultUrl(const QString &url);

private:
    const QString guid_;
    mutable QMutex mutex_;
    QList<RefCountedPtr<UdpFileUpload>> files_;
    QStringList resultUrls_;
};

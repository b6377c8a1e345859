#pragma once

#include "platform/fileupload/FileServer.h"
#include "platform/fileupload/RefCountedPtr.h"
#include "platform/fileupload/UdpFileUploadTask.h"

#include <QMutex>
#include <QString>
#include <QThread>

class FileTransferEngine;

// The upload framework: sends each job's files as HTTPS multipart posts to the file-server list,
// one file after another, on a thread of its own. A job takes the settings in force when it is added.
class HLFileTransfer {
public:
    static HLFileTransfer &Instance();

    void SetUseHttps(bool useHttps);
    // A JSON array of {"host", "ip", "port"} objects, tried in order until one answers. With TLS the
    // certificate is checked against the host name, whichever address is dialled.
    void SetFileServer(const QString &serverListJson);
    // A job whose guid is still running is cancelled first: one guid, one job.
    void AddFileUploadTask(RefCountedPtr<UdpFileUploadTask> task);
    // Stops the job; once this returns, none of its callbacks runs again.
    void CancelSendFile(const QString &guid);

    HLFileTransfer();
    ~HLFileTransfer();
    HLFileTransfer(const HLFileTransfer &) = delete;
    HLFileTransfer &operator=(const HLFileTransfer &) = delete;

private:
    QMutex mutex_;
    bool useHttps_ = true;
    QList<FileServer> servers_;

    QThread thread_;
    FileTransferEngine *engine_;
};

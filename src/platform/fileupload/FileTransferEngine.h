/*
 * Declares the engine, which keeps one Job per guid. A Job holds the task, snapshots of its files
 * and servers, the indices of the current file and server, the last reported percent, the reply in
 * flight and its bounded answer buffer. At most one reply is live per job, and the handlers
 * compare it with the reply that signalled.
 */
#pragma once

#include "platform/fileupload/FileServer.h"
#include "platform/fileupload/RefCountedPtr.h"
#include "platform/fileupload/UdpFileUploadTask.h"
#include "platform/net/BoundedReplyBody.h"

#include <QObject>
#include <map>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// The transfer's working half: lives on the transfer's thread and is only touched there.
class FileTransferEngine : public QObject {
    Q_OBJECT
public:
    void add(RefCountedPtr<UdpFileUploadTask> task, bool useHttps, const QList<FileServer> &servers);
    void cancel(const QString &guid);

private:
    struct Job {
        RefCountedPtr<UdpFileUploadTask> task;
        QList<RefCountedPtr<UdpFileUpload>> files;
        bool useHttps = true;
        QList<FileServer> servers;
        // fileIndex advances only when a file is stored. serverIndex advances only when a post got
        // no status, and it is not reset between files.
        int fileIndex = 0;
        int serverIndex = 0;
        int lastRate = -1;
        // Not owned; it is deleted through deleteLater, and it is null while no post is in flight.
        QNetworkReply *reply = nullptr;
        platform::net::BoundedReplyBody body;
    };

    void sendCurrentFile(Job &job);
    void onProgress(const QString &guid, QNetworkReply *reply, qint64 sent, qint64 total);
    void onDataArrived(const QString &guid, QNetworkReply *reply);
    void onReplyFinished(const QString &guid, QNetworkReply *reply);
    void finish(const QString &guid, int result);

    QNetworkAccessManager *network();

    QNetworkAccessManager *network_ = nullptr;
    // The unique_ptr keeps each Job at a fixed address while the map changes.
    std::map<QString, std::unique_ptr<Job>> jobs_;
};

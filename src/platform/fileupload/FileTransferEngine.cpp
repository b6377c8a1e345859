/*
 * Runs upload jobs keyed by guid. Each job posts its files one at a time to /upload on its current
 * server. It moves to the next server when a post never gets an HTTP status, and to the next file
 * when the server answers with an address. sendCurrentFile starts one request and connects its
 * signals; onDataArrived collects the answer within a bound, onProgress reports the percent sent,
 * and onReplyFinished decides what comes next. Each reply handler first checks that the job still
 * exists and that the reply is its current one, so signals from a cancelled or replaced reply do
 * nothing.
 */
#include "platform/fileupload/FileTransferEngine.h"

#include "platform/fileupload/UploadReply.h"
#include "platform/net/MultipartForm.h"
#include "platform/net/OneShotBody.h"
#include "platform/net/TrustStore.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>

namespace {

QNetworkRequest uploadRequest(const FileServer &server, bool useHttps) {
    QUrl url;
    url.setScheme(useHttps ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(server.ip.isEmpty() ? server.host : server.ip);
    url.setPort(server.port);
    url.setPath(QStringLiteral("/upload"));
    QNetworkRequest request(url);
    if (useHttps) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // The CA list is replaced by platform::net::trustedRoots(), so only those roots can vouch
        // for the server.
        tls.setCaCertificates(platform::net::trustedRoots());
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        request.setSslConfiguration(tls);
        // The address may be an IP; the certificate must still name the server's host.
        request.setPeerVerifyName(server.host);
    }
    // A server that stops answering ends the attempt; the next server is tried.
    request.setTransferTimeout(30000);
    return request;
}

}  // namespace

void FileTransferEngine::add(RefCountedPtr<UdpFileUploadTask> task, bool useHttps,
                             const QList<FileServer> &servers) {
    // The guid is copied before the task is moved into the job.
    const QString guid = task->GetGuid();
    // Any running job with the same guid is aborted first, so one guid maps to at most one job.
    cancel(guid);
    auto job = std::make_unique<Job>();
    job->task = std::move(task);
    // The file list is snapshotted now; files added to the task later are not sent by this job.
    job->files = job->task->files();
    job->useHttps = useHttps;
    job->servers = servers;
    // The reference is taken before the unique_ptr moves into the map; the Job keeps its address
    // because the map holds it by pointer.
    Job &added = *job;
    jobs_[guid] = std::move(job);
    sendCurrentFile(added);
}

void FileTransferEngine::cancel(const QString &guid) {
    auto found = jobs_.find(guid);
    if (found == jobs_.end()) return;
    if (QNetworkReply *reply = found->second->reply) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    jobs_.erase(found);
}

void FileTransferEngine::sendCurrentFile(Job &job) {
    const QString guid = job.task->GetGuid();
    const int total = int(job.files.size());
    // Past the last file, the job reports 100% with the last index and ends as Stored. With 3
    // files this sends OnTaskProgress(3, 3, 100, 2); a job with no files reports index 0.
    if (job.fileIndex >= total) {
        job.task->OnTaskProgress(total, total, 100, qMax(0, total - 1));
        finish(guid, UdpFileUploadTask::Stored);
        return;
    }
    // Every server failed to return a status for this file, so the job ends as Unreachable. An
    // empty server list ends the job here at once.
    if (job.serverIndex >= job.servers.size()) {
        finish(guid, UdpFileUploadTask::Unreachable);
        return;
    }
    const UdpFileUpload &file = *job.files[job.fileIndex];
    // Bytes held in memory are used as they are; otherwise the file is read whole from its path at
    // send time.
    QByteArray bytes = file.bytes();
    if (!file.hasBytes()) {
        QFile source(file.filePath());
        if (!source.open(QIODevice::ReadOnly)) {
            finish(guid, UdpFileUploadTask::FileUnreadable);
            return;
        }
        bytes = source.readAll();
    }
    platform::net::MultipartForm form;
    form.addField(QStringLiteral("guid"), guid);
    form.addField(QStringLiteral("uid"), QString::number(file.uid()));
    form.addField(QStringLiteral("index"), QString::number(job.fileIndex));
    if (!file.fileDomain().isEmpty()) form.addField(QStringLiteral("domain"), file.fileDomain());
    form.addFile(QStringLiteral("file"), file.name(), bytes);
    bytes.clear();

    // Reset on each attempt so the first progress signal is always reported, and so a retry on the
    // next server starts with an empty answer.
    job.lastRate = -1;
    job.body = platform::net::BoundedReplyBody();
    // Announces 0% for the current file before the post begins.
    job.task->OnTaskProgress(total, job.fileIndex, 0, job.fileIndex);
    QNetworkRequest request = uploadRequest(job.servers[job.serverIndex], job.useHttps);
    request.setHeader(QNetworkRequest::ContentTypeHeader, form.contentType());
    platform::net::BoundedReplyBody::prepare(request);
    // Sent once: a connection lost before the answer moves on to the next server, never resends here.
    auto *body = new platform::net::OneShotBody(form.body());
    QNetworkReply *reply = network()->post(request, body);
    // Parented to the reply so the body is deleted along with it.
    body->setParent(reply);
    platform::net::BoundedReplyBody::prepare(reply);
    job.reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this,
            [this, guid, reply] { onDataArrived(guid, reply); });
    connect(reply, &QNetworkReply::readyRead, this, [this, guid, reply] { onDataArrived(guid, reply); });
    connect(reply, &QNetworkReply::uploadProgress, this,
            [this, guid, reply](qint64 sent, qint64 all) { onProgress(guid, reply, sent, all); });
    connect(reply, &QNetworkReply::finished, this, [this, guid, reply] { onReplyFinished(guid, reply); });
}

void FileTransferEngine::onProgress(const QString &guid, QNetworkReply *reply, qint64 sent, qint64 total) {
    auto found = jobs_.find(guid);
    if (found == jobs_.end() || found->second->reply != reply) return;
    Job &job = *found->second;
    // Whole percent: 512 of 2048 bytes sent gives 25. An unknown total (0 or -1) reports 0. Equal
    // values in a row are dropped so the task is not flooded.
    const int rate = total > 0 ? int(sent * 100 / total) : 0;
    if (rate == job.lastRate) return;
    job.lastRate = rate;
    job.task->OnTaskProgress(int(job.files.size()), job.fileIndex, rate, job.fileIndex);
}

void FileTransferEngine::onDataArrived(const QString &guid, QNetworkReply *reply) {
    auto found = jobs_.find(guid);
    if (found == jobs_.end() || found->second->reply != reply) return;
    if (found->second->body.collect(reply)) return;
    // An answer past the reply limit is no answer of a file server: given up unread.
    found->second->reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    finish(guid, UdpFileUploadTask::Refused);
}

void FileTransferEngine::onReplyFinished(const QString &guid, QNetworkReply *reply) {
    // Scheduled for deletion in every case, including stale replies from cancelled jobs.
    reply->deleteLater();
    auto found = jobs_.find(guid);
    if (found == jobs_.end() || found->second->reply != reply) return;
    Job &job = *found->second;
    job.reply = nullptr;

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0) {
        // Never reached the server (refused connection, failed certificate, stall): try the next one.
        ++job.serverIndex;
        sendCurrentFile(job);
        return;
    }
    // The remaining bytes are collected one last time; an answer over the bound counts as a
    // refusal.
    if (!job.body.collect(reply)) {
        finish(guid, UdpFileUploadTask::Refused);
        return;
    }
    // Any status other than 200, or a body without code 0 and a url, ends the whole job as Refused
    // without trying other servers.
    const std::optional<QString> url = UploadReply::resultUrl(status, job.body.take());
    if (!url) {
        finish(guid, UdpFileUploadTask::Refused);
        return;
    }
    job.task->addResultUrl(*url);
    // The server index is kept, so the next file goes to the server that just answered.
    ++job.fileIndex;
    sendCurrentFile(job);
}

void FileTransferEngine::finish(const QString &guid, int result) {
    auto found = jobs_.find(guid);
    if (found == jobs_.end()) return;
    // The job leaves the list before its subclass hears the end, so a new job under the same guid
    // started from the callback is not mistaken for this one.
    RefCountedPtr<UdpFileUploadTask> task = std::move(found->second->task);
    jobs_.erase(found);
    task->OnTaskFinish(result);
}

// Created lazily on the first send, which runs on the engine's thread after moveToThread, so the
// manager lives on that thread and is owned by the engine.
QNetworkAccessManager *FileTransferEngine::network() {
    if (!network_) network_ = new QNetworkAccessManager(this);
    return network_;
}

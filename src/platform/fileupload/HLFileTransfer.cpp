/*
 * Presents a process-wide front for the engine. Settings are kept under a mutex on the caller's
 * side, and each call is forwarded to the engine's own thread as a queued lambda. Adding a task
 * captures a copy of the current settings, so later SetUseHttps or SetFileServer calls do not
 * change jobs already queued. Cancellation blocks until the engine has run it, except when it is
 * called from the engine's own thread.
 */
#include "platform/fileupload/HLFileTransfer.h"

#include "platform/fileupload/FileTransferEngine.h"

HLFileTransfer &HLFileTransfer::Instance() {
    // Lives until the process ends: uploads may still be running while statics are torn down.
    static auto *instance = new HLFileTransfer;
    return *instance;
}

HLFileTransfer::HLFileTransfer() : engine_(new FileTransferEngine) {
    thread_.setObjectName(QStringLiteral("fileupload"));
    // The engine is moved before the thread starts, so every queued call runs on that thread.
    engine_->moveToThread(&thread_);
    thread_.start();
}

HLFileTransfer::~HLFileTransfer() {
    // The engine is deleted on its own thread, together with the replies and manager it owns,
    // before the thread is stopped.
    QMetaObject::invokeMethod(
        engine_, [engine = engine_] { delete engine; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void HLFileTransfer::SetUseHttps(bool useHttps) {
    QMutexLocker lock(&mutex_);
    useHttps_ = useHttps;
}

void HLFileTransfer::SetFileServer(const QString &serverListJson) {
    // Parsed outside the lock. A malformed string replaces the list with an empty one, and jobs
    // added after that end as Unreachable.
    const QList<FileServer> servers = FileServer::listFromJson(serverListJson);
    QMutexLocker lock(&mutex_);
    servers_ = servers;
}

void HLFileTransfer::AddFileUploadTask(RefCountedPtr<UdpFileUploadTask> task) {
    if (!task) return;
    QMutexLocker lock(&mutex_);
    // Invoked while the lock is held, so calls from different threads are queued in the same order
    // their settings were captured.
    QMetaObject::invokeMethod(engine_, [engine = engine_, task, https = useHttps_, servers = servers_] {
        engine->add(task, https, servers);
    });
}

void HLFileTransfer::CancelSendFile(const QString &guid) {
    // Waits for the engine, so a callback in flight has ended and none follows.
    const auto type =
        QThread::currentThread() == &thread_ ? Qt::DirectConnection : Qt::BlockingQueuedConnection;
    QMetaObject::invokeMethod(
        engine_, [engine = engine_, guid] { engine->cancel(guid); }, type);
}

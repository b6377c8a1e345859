#pragma once

#include "platform/fileupload/RefCountedPtr.h"
#include "platform/fileupload/UdpFileUpload.h"
#include "platform/foundation/Lock.h"
#include "upload/HLUdpFileTaskItem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <map>
#include <memory>

// The application's uploads: chooses the file servers by project type and environment, names each
// job "FILE_GUID_<n>", and hands progress and the end of every job to its blocks on the main thread.
// Every upload call answers the job's guid, or a null text after refusing at once with 101.
class HLUdpFileTaskManager {
public:
    using ProgressHandler = HLUdpFileTaskItem::ProgressHandler;
    using CompletionHandler = HLUdpFileTaskItem::CompletionHandler;

    enum ModuleType : quint32 { OrdinaryFiles = 0, LogFiles = 1 };
    static constexpr int kResultStored = 100;
    static constexpr int kResultRefused = 101;

    static HLUdpFileTaskManager &shared();

    void setupWithProjectType(quint32 projectType, int appEnv);

    QString uploadFileWithModuleTypeFilepath(quint32 moduleType, const QString &filepath, qint32 uid,
                                             ProgressHandler progressHandler,
                                             CompletionHandler completionHandler);
    // Null data is absent and refused; empty data is a file of no bytes.
    QString uploadFileWithModuleTypeData(quint32 moduleType, const QByteArray &data, const QString &filename,
                                         qint32 uid, ProgressHandler progressHandler,
                                         CompletionHandler completionHandler);
    QString uploadFileWithModuleTypePathList(quint32 moduleType, const QStringList &pathList, qint32 uid,
                                             ProgressHandler progressHandler,
                                             CompletionHandler completionHandler);
    QString uploadFileWithModuleTypeDataList(quint32 moduleType, const QList<QByteArray> &dataList,
                                             const QStringList &filenameList, qint32 uid,
                                             ProgressHandler progressHandler,
                                             CompletionHandler completionHandler);
    // An empty guid gets a new one; a guid whose job still runs cancels that job first.
    QString uploadFileWithModuleTypeReqGuid(quint32 moduleType, const QString &reqGuid,
                                            const QString &filepath, qint32 uid,
                                            ProgressHandler progressHandler,
                                            CompletionHandler completionHandler);

    void cancelUploadFileTaskWithGuid(const QString &guid);

    // Called by the framework's jobs, on any thread.
    void udpFileUploadProgressWithGuid(const QString &guid, int totalCount, int completedCount, int rate,
                                       int multifileIndex);
    void udpFileUploadFinishWithResult(int result, const QString &guid, const QStringList &urlList);

    QString backFileUploadGuid();
    // A fresh file name keeping the extension: a hash of the name's first part and the wall-clock time.
    static QString createHashName(const QString &fileName);
    // Seconds since 1970 with microseconds; tests that predict a name pin it (nothing: the real clock).
    static void setHashNameClock(std::function<double()> clock);
    static QString hashWithString(const QString &text);
    void setupFileTaskConfig(UdpFileUpload &file, quint32 moduleType) const;

private:
    HLUdpFileTaskManager();

    using Files = QList<RefCountedPtr<UdpFileUpload>>;
    QString start(const QString &guid, quint32 moduleType, const Files &files,
                  ProgressHandler progressHandler, CompletionHandler completionHandler);
    static QString refuse(const CompletionHandler &completionHandler, const QString &message);
    std::shared_ptr<HLUdpFileTaskItem> itemForGuid(const QString &guid);
    // Removes the guid's item only while it is still this one (a cancel or a newer job may have come).
    bool takeItem(const QString &guid, const std::shared_ptr<HLUdpFileTaskItem> &item);

    std::atomic<qint32> ReqGuid;
    std::map<QString, std::shared_ptr<HLUdpFileTaskItem>> mutableUploadTaskKeyedByGuid;
    // Guards the map; no block runs while it is held.
    platform::Lock lock{QStringLiteral("com.pexwo.uploadFile.manager.lock")};
    std::atomic<int> appEnv{0};
    std::atomic<quint32> projectType{0};
};

/*
 * Every upload call checks its input first and refuses through the completion block with 101 and a
 * null guid. Otherwise it builds the file objects, and start() records an item under the job's
 * guid, configures the servers for each file and hands the task to the transfer singleton. The
 * framework reports back through the two udpFileUpload… methods. These look up the item and post
 * the blocks to the main thread. A block runs only if its item is still the one stored under that
 * guid, so a cancel or a newer job under the same guid silences older reports.
 */
#include "upload/HLUdpFileTaskManager.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/HLHash.h"
#include "platform/fileupload/HLFileTransfer.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/WaitedCall.h"
#include "upload/PXUdpFileTask.h"
#include "upload/RefCountedObject.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <chrono>

using namespace Qt::StringLiterals;

namespace {

// The port shared by every built-in server entry.
constexpr int kFileServerPort = 9041;
const auto kProductionIp = u"203.0.113.10"_s;

struct ServerEntry {
    QString host, ip;
    int port;
};

// The file servers of the organiser: production per project type, and one test server.
const QList<ServerEntry> &productionServers(quint32 projectType) {
    static const QList<ServerEntry> common{{u"upload.harlo.example"_s, kProductionIp, kFileServerPort}};
    static const QList<ServerEntry> vrk{{u"upload-vrk.harlo.example"_s, kProductionIp, kFileServerPort}};
    static const QList<ServerEntry> orvo{{u"upload-orvo.harlo.example"_s, kProductionIp, kFileServerPort}};
    // Project types 3 and 4 have their own lists; every other type gets the common one.
    return projectType == 3 ? vrk : projectType == 4 ? orvo : common;
}

const QList<ServerEntry> &testServers() {
    static const QList<ServerEntry> test{
        {u"upload-test.harlo.example"_s, u"198.51.100.20"_s, kFileServerPort}};
    return test;
}

const auto kProductionLogDomain = u"log.harlo.example"_s;
const auto kTestLogDomain = u"log-test.harlo.example"_s;

// ORVO_FILE_SERVERS replaces every list (local servers, tests): comma-separated "host:port" or
// "host@ip:port" entries.
std::optional<QList<ServerEntry>> serversFromEnvironment() {
    const QString text = qEnvironmentVariable("ORVO_FILE_SERVERS");
    if (text.isEmpty()) return std::nullopt;
    QList<ServerEntry> servers;
    for (const QString &entry : text.split(u',', Qt::SkipEmptyParts)) {
        // Splits at the last colon, so only the text after it is the port. "alpha@beta:9000" gives
        // host "alpha", ip "beta", port 9000. An entry without a colon is skipped, and a port that
        // is not a number reads as 0.
        const qsizetype colon = entry.lastIndexOf(u':');
        if (colon < 0) continue;
        const QString name = entry.left(colon).trimmed();
        const qsizetype at = name.indexOf(u'@');
        servers.append({at < 0 ? name : name.left(at), at < 0 ? QString() : name.mid(at + 1),
                        entry.mid(colon + 1).toInt()});
    }
    // If the variable is set but no entry has a colon, this returns an empty list, which still
    // replaces the built-in lists.
    return servers;
}

QString serverListJson(const QList<ServerEntry> &servers) {
    QJsonArray list;
    for (const ServerEntry &server : servers)
        list.append(QJsonObject{{u"host"_s, server.host}, {u"ip"_s, server.ip}, {u"port"_s, server.port}});
    // Produces a one-line JSON array with one host/ip/port object per server.
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

void onMainThread(std::function<void()> block) {
    // Runs the block at once when already on the main thread, so it runs before this call returns.
    if (platform::dispatch::isMainThread()) {
        block();
    } else {
        platform::dispatch::mainQueue(std::move(block));
    }
}

}  // namespace

HLUdpFileTaskManager &HLUdpFileTaskManager::shared() {
    // Lives until the process ends: the framework may still call back while statics are torn down.
    static auto *manager = new HLUdpFileTaskManager;
    return *manager;
}

HLUdpFileTaskManager::HLUdpFileTaskManager()
    : ReqGuid(qint32(QRandomGenerator::global()->generate() % 1000000)) {}

void HLUdpFileTaskManager::setupWithProjectType(quint32 type, int env) {
    // Both fields are atomic, so framework threads can read them in setupFileTaskConfig without
    // the lock.
    projectType = type;
    appEnv = env;
}

QString HLUdpFileTaskManager::uploadFileWithModuleTypeFilepath(quint32 moduleType, const QString &filepath,
                                                               qint32 uid, ProgressHandler progressHandler,
                                                               CompletionHandler completionHandler) {
    // An empty guid makes the guid variant draw a fresh one.
    return uploadFileWithModuleTypeReqGuid(moduleType, QString(), filepath, uid, std::move(progressHandler),
                                           std::move(completionHandler));
}

QString HLUdpFileTaskManager::uploadFileWithModuleTypeData(quint32 moduleType, const QByteArray &data,
                                                           const QString &filename, qint32 uid,
                                                           ProgressHandler progressHandler,
                                                           CompletionHandler completionHandler) {
    if (data.isNull()) return refuse(completionHandler, u"无文件数据"_s);
    if (filename.isEmpty()) return refuse(completionHandler, u"文件名称不能为空"_s);
    return uploadFileWithModuleTypeDataList(moduleType, {data}, {filename}, uid, std::move(progressHandler),
                                            std::move(completionHandler));
}

QString HLUdpFileTaskManager::uploadFileWithModuleTypePathList(quint32 moduleType,
                                                               const QStringList &pathList, qint32 uid,
                                                               ProgressHandler progressHandler,
                                                               CompletionHandler completionHandler) {
    if (pathList.isEmpty()) return refuse(completionHandler, u"文件路径不能为空"_s);
    // One guid covers the whole job, whatever number of files it holds.
    const QString guid = backFileUploadGuid();
    Files files;
    for (const QString &path : pathList)
        files.append(new RefCountedObject<UdpFileUpload>(quint32(uid), guid, path));
    return start(guid, moduleType, files, std::move(progressHandler), std::move(completionHandler));
}

QString HLUdpFileTaskManager::uploadFileWithModuleTypeDataList(quint32 moduleType,
                                                               const QList<QByteArray> &dataList,
                                                               const QStringList &filenameList, qint32 uid,
                                                               ProgressHandler progressHandler,
                                                               CompletionHandler completionHandler) {
    if (dataList.isEmpty()) return refuse(completionHandler, u"无文件数据"_s);
    if (dataList.size() != filenameList.size())
        return refuse(completionHandler, u"上传文件个数与文件名称个数不匹配"_s);
    const QString guid = backFileUploadGuid();
    Files files;
    for (qsizetype i = 0; i < dataList.size(); ++i) {
        const QByteArray &data = dataList[i];
        // Each data file is named by createHashName, which keeps the given extension.
        files.append(new RefCountedObject<UdpFileUpload>(quint32(uid), createHashName(filenameList[i]),
                                                         data.constData(), quint32(data.size())));
    }
    return start(guid, moduleType, files, std::move(progressHandler), std::move(completionHandler));
}

QString HLUdpFileTaskManager::uploadFileWithModuleTypeReqGuid(quint32 moduleType, const QString &reqGuid,
                                                              const QString &filepath, qint32 uid,
                                                              ProgressHandler progressHandler,
                                                              CompletionHandler completionHandler) {
    if (filepath.isEmpty()) return refuse(completionHandler, u"文件路径不能为空"_s);
    const QString guid = reqGuid.isEmpty() ? backFileUploadGuid() : reqGuid;
    const Files files{new RefCountedObject<UdpFileUpload>(quint32(uid), guid, filepath)};
    return start(guid, moduleType, files, std::move(progressHandler), std::move(completionHandler));
}

QString HLUdpFileTaskManager::start(const QString &guid, quint32 moduleType, const Files &files,
                                    ProgressHandler progressHandler, CompletionHandler completionHandler) {
    // A job still running under this guid would otherwise report into the new job's blocks.
    if (itemForGuid(guid)) HLFileTransfer::Instance().CancelSendFile(guid);
    // A waiting message shown with the upload comes down once its completion has run, or once the job is
    // cancelled and dropped.
    CompletionHandler completion = [call = platform::WaitedCall::start(),
                                    completionHandler = std::move(completionHandler)](
                                       int result, const QString &job, const QStringList &urls,
                                       const QString &message) {
        call->end([&] {
            if (completionHandler) completionHandler(result, job, urls, message);
        });
    };
    // The shared pointer's identity is what the queued main-thread blocks compare against later.
    auto item = std::make_shared<HLUdpFileTaskItem>(
        HLUdpFileTaskItem{guid, std::move(completion), std::move(progressHandler)});
    {
        std::lock_guard guard(lock);
        // Stored before the task reaches the transfer, so a report that arrives at once finds the
        // item. It also overwrites the item of a job cancelled above, which makes that job's
        // queued blocks see a different item and stop.
        mutableUploadTaskKeyedByGuid[guid] = item;
    }
    RefCountedPtr<UdpFileUploadTask> task(new RefCountedObject<PXUdpFileTask>(guid, *this));
    for (const auto &file : files) {
        setupFileTaskConfig(*file, moduleType);
        task->AddUploadFile(file);
    }
    HLFileTransfer::Instance().AddFileUploadTask(task);
    return guid;
}

QString HLUdpFileTaskManager::refuse(const CompletionHandler &completionHandler, const QString &message) {
    // Called at once on the caller's thread, with an empty guid and no URLs.
    if (completionHandler) completionHandler(kResultRefused, QString(), QStringList(), message);
    return QString();
}

void HLUdpFileTaskManager::cancelUploadFileTaskWithGuid(const QString &guid) {
    if (guid.isEmpty()) return;
    // The transfer is told first, then the item goes. A finish already queued then fails takeItem
    // and never calls the completion block.
    HLFileTransfer::Instance().CancelSendFile(guid);
    std::lock_guard guard(lock);
    mutableUploadTaskKeyedByGuid.erase(guid);
}

void HLUdpFileTaskManager::udpFileUploadProgressWithGuid(const QString &guid, int totalCount,
                                                         int completedCount, int rate, int multifileIndex) {
    auto item = itemForGuid(guid);
    if (!item || !item->progressHandler) return;
    // Capped at 0.99, so 5 of 5 reports 0.99. A total of 0 counts as 1, so 0 of 0 gives 0 instead
    // of dividing by zero.
    const double progress = qMin(0.99, double(completedCount) / double(totalCount == 0 ? 1 : totalCount));
    // Raw this here and below: the manager is never destroyed (see shared()).
    onMainThread([this, item, guid, totalCount, completedCount, rate, multifileIndex, progress] {
        // A cancel between the report and now silences it.
        if (itemForGuid(guid) != item) return;
        item->progressHandler(guid, totalCount, completedCount, rate, multifileIndex, progress);
    });
}

void HLUdpFileTaskManager::udpFileUploadFinishWithResult(int result, const QString &guid,
                                                         const QStringList &urlList) {
    auto item = itemForGuid(guid);
    // A finish for a guid that was never started or was cancelled is dropped.
    if (!item) return;
    onMainThread([this, item, result, guid, urlList] {
        // Taken out before the block runs, so a new upload the block starts under this guid stays.
        if (!takeItem(guid, item)) return;
        if (item->completionHandler) item->completionHandler(result, guid, urlList, QString());
    });
}

QString HLUdpFileTaskManager::backFileUploadGuid() {
    // Pre-incremented on an atomic, so calls made at the same time get distinct numbers.
    return u"FILE_GUID_%1"_s.arg(++ReqGuid);
}

namespace {

std::function<double()> &hashNameClock() {
    // Stays empty unless a test sets it; while empty, the real clock is used.
    static std::function<double()> clock;
    return clock;
}

// Seconds since 1970 with microseconds, from the wall clock (not the scheduler, which tests freeze): two
// names made within the same millisecond still differ.
double hashNameNow() {
    if (hashNameClock()) return hashNameClock()();
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return double(std::chrono::duration_cast<std::chrono::microseconds>(since).count()) / 1e6;
}

}  // namespace

QString HLUdpFileTaskManager::createHashName(const QString &fileName) {
    // "%f" prints six decimals, for example 1.5 becomes "1.500000".
    const QString time = QString::asprintf("%f", hashNameNow());
    // A null name hashes "<time>_(null)", keeps the hash from its 21st character on, and ends in a
    // bare dot with no extension.
    if (fileName.isNull()) return hl_hash(u"%1_%2"_s.arg(time, u"(null)"_s)).mid(20) + u'.';
    const QStringList parts = fileName.split(u'.');
    // "photo.final.jpg" hashes "photo" plus the time, keeps 12 characters and adds ".jpg". A name
    // with no dot, like "report", is both the first and last part, so it ends in ".report".
    return hl_hash(parts.first() + time).left(12) + u'.' + parts.last();
}

void HLUdpFileTaskManager::setHashNameClock(std::function<double()> clock) {
    hashNameClock() = std::move(clock);
}

QString HLUdpFileTaskManager::hashWithString(const QString &text) {
    return hl_hash(text);
}

void HLUdpFileTaskManager::setupFileTaskConfig(UdpFileUpload &file, quint32 moduleType) const {
    const quint32 type = projectType;
    // Project types above 4 and other module types leave the transfer settings as they were.
    if (type > 4 || (moduleType != OrdinaryFiles && moduleType != LogFiles)) return;
    // Any nonzero environment means production, which also turns HTTPS on.
    const bool production = appEnv != 0;
    const auto servers =
        serversFromEnvironment().value_or(production ? productionServers(type) : testServers());
    HLFileTransfer &transfer = HLFileTransfer::Instance();
    transfer.SetUseHttps(production);
    transfer.SetFileServer(serverListJson(servers));
    // Only log files get a domain; ordinary files keep whatever they have.
    if (moduleType == LogFiles) file.SetFileDomain(production ? kProductionLogDomain : kTestLogDomain);
}

std::shared_ptr<HLUdpFileTaskItem> HLUdpFileTaskManager::itemForGuid(const QString &guid) {
    std::lock_guard guard(lock);
    auto found = mutableUploadTaskKeyedByGuid.find(guid);
    return found == mutableUploadTaskKeyedByGuid.end() ? nullptr : found->second;
}

bool HLUdpFileTaskManager::takeItem(const QString &guid, const std::shared_ptr<HLUdpFileTaskItem> &item) {
    std::lock_guard guard(lock);
    auto found = mutableUploadTaskKeyedByGuid.find(guid);
    // Compares the stored pointer, so a newer job's item under the same guid is left in place.
    if (found == mutableUploadTaskKeyedByGuid.end() || found->second != item) return false;
    mutableUploadTaskKeyedByGuid.erase(found);
    return true;
}

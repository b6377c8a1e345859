/*
 * Sends every client request through a platform::net::Session and keeps the running tasks in one
 * mutex-guarded list. requestWithUrl builds a form with param, devid and sid, and adds a
 * User-Agent header when the user has one. param holds the sorted parameter string, signed when
 * there is a key and then enciphered. track() starts the request and wraps both blocks, so the
 * waiting message ends and finished tasks are pruned. cancelAllRequest cancels and forgets every
 * listed task. The rest handles a file cache keyed by a hash of the GET form of a URL and its
 * parameters, and answers TLS challenges.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/HLHash.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVSecurityHelper.h"
#include "account/GeneralProperty.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/FileRead.h"
#include "platform/foundation/FileReplace.h"
#include "platform/foundation/Logger.h"
#include "platform/foundation/Scheduler.h"
#include "platform/net/BoundedReplyBody.h"
#include "platform/net/HeaderValue.h"
#include "platform/ui/WaitedCall.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QMutex>
#include <QSslKey>

using namespace Qt::StringLiterals;

namespace {

// The list and its lock live together; every function below takes the mutex before touching tasks.
struct TaskList {
    QMutex mutex;
    QList<PXNetWorking::Task> tasks;
};

TaskList &taskList() {
    // Function-local static: built on first use, and its initialisation is thread-safe.
    static TaskList list;
    return list;
}

// Drops the requests that have ended; each ended request's own block calls this.
void removeEndedTasks() {
    TaskList &list = taskList();
    QMutexLocker lock(&list.mutex);
    // Prunes by isFinished, not by identity, so one call clears every finished task, not only the
    // caller's own.
    list.tasks.removeIf([](const PXNetWorking::Task &task) { return task->isFinished(); });
}

QString cacheFolder() {
    return platform::AppHome::documents() + u"/PXNetworkingCaches"_s;
}

QString cacheFilePath(const QString &url, const QVariantMap &parameters) {
    // One file per full GET URL. Container values are left out of that URL, so calls that differ
    // only in them share a file.
    return cacheFolder() + u'/' + hl_hash(PXNetWorking::generateGETAbsoluteURL(url, parameters));
}

// The passphrase of the client-certificate bundle is a setting, never part of the program.
QString clientCertificatePassphrase() {
    // An unset variable reads as empty text.
    return qEnvironmentVariable("ORVO_CLIENT_CERT_PASSPHRASE");
}

platform::net::Disposition answerClientCertificate(platform::net::Credential &credential) {
    QFile bundle(u":/erpCer.p12"_s);
    QSslKey key;
    QSslCertificate certificate;
    QList<QSslCertificate> chain;
    // If the bundle cannot be opened or imported, the challenge is cancelled rather than answered
    // without a certificate.
    if (!bundle.open(QIODevice::ReadOnly) ||
        !QSslCertificate::importPkcs12(&bundle, &key, &certificate, &chain,
                                       clientCertificatePassphrase().toUtf8())) {
        return platform::net::Disposition::CancelChallenge;
    }
    credential.certificate = certificate;
    credential.privateKey = key;
    credential.chain = chain;
    return platform::net::Disposition::UseCredential;
}

}  // namespace

PXNetWorking::Task PXNetWorking::postWithUrl(const QString &url, bool refreshCache, const QVariantMap &params,
                                             Success success, Failure fail) {
    return requestWithUrl(url, refreshCache, POST, params, nullptr, std::move(success), std::move(fail));
}

PXNetWorking::Task PXNetWorking::postWithUrl(const QString &url, bool refreshCache, const QVariantMap &params,
                                             Progress progress, Success success, Failure fail) {
    return requestWithUrl(url, refreshCache, POST, params, std::move(progress), std::move(success),
                          std::move(fail));
}

PXNetWorking::Task PXNetWorking::getWithUrl(const QString &url, bool refreshCache, const QVariantMap &params,
                                            Success success, Failure fail) {
    return requestWithUrl(url, refreshCache, GET, params, nullptr, std::move(success), std::move(fail));
}

PXNetWorking::Task PXNetWorking::getWithUrl(const QString &url, bool refreshCache, const QVariantMap &params,
                                            Progress progress, Success success, Failure fail) {
    return requestWithUrl(url, refreshCache, GET, params, std::move(progress), std::move(success),
                          std::move(fail));
}

// The refresh flag and the progress block are unnamed, so this path ignores them.
PXNetWorking::Task PXNetWorking::requestWithUrl(const QString &url, bool, int httpMedth,
                                                const QVariantMap &params, Progress, Success success,
                                                Failure fail) {
    // Any other method gives a null task and calls neither block.
    if (httpMedth != GET && httpMedth != POST) return nullptr;
    // Dereferenced below without a check, so orvoUser() must return a user.
    const std::shared_ptr<OVUser> user = orvoUser();

    platform::net::Request request;
    request.method =
        httpMedth == POST ? platform::net::Request::Method::Post : platform::net::Request::Method::Get;
    request.url = QUrl(url);
    if (!user->currentAgent.isEmpty()) {
        // The call's method name goes in along with the header value. An empty result means the
        // value was refused, and the request never starts.
        const std::optional<QByteArray> agent = platform::net::headerValue(
            params.value(u"method"_s).toString(), "User-Agent", user->currentAgent);
        if (!agent) {
            // Ends like a request the server never answered, at the next turn as a real failure would.
            platform::dispatch::mainQueue([fail = std::move(fail), call = platform::WaitedCall::start()] {
                // A waiting message is started when the failure is scheduled and ended inside the
                // queued block, in the same way track() does it.
                call->end([&] {
                    if (fail)
                        fail({QNetworkReply::ProtocolInvalidOperationError, 0, u"refused header"_s, false});
                });
            });
            // Null is returned while the failure block is still due to run.
            return nullptr;
        }
        request.headers.append({"User-Agent", *agent});
    }

    const QString parameters = OVSecurityHelper::securityHelperFactoryParamerString(params);
    QString plain = parameters;
    // Example: parameters "a=1&method=x" with skey k add "&sign=" plus the hash of
    // "a=1&method=x&k". Without a key there is no sign pair.
    if (!user->skey.isEmpty()) plain += u"&sign="_s + hl_hash(parameters + u'&' + user->skey);
    // Signing comes before encipherment, so the sign pair travels inside param.
    request.form.append({u"param"_s, OVSecurityHelper::securityHelperEncrypt(plain)});
    request.form.append({u"devid"_s, OVSecurityHelper::get_uuid()});
    // sid is sent only once the user has one.
    if (!user->sid.isEmpty()) request.form.append({u"sid"_s, user->sid});

    return track(std::move(request), manager(), std::move(success), std::move(fail));
}

// A bare GET: no parameters, header or encipherment. The bool is ignored.
PXNetWorking::Task PXNetWorking::normalGetWithUrl(const QString &url, bool, Success success, Failure fail) {
    platform::net::Request request;
    request.method = platform::net::Request::Method::Get;
    request.url = QUrl(url);
    return track(std::move(request), manager(), std::move(success), std::move(fail));
}

PXNetWorking::Task PXNetWorking::track(platform::net::Request request, const platform::net::Session &session,
                                       Success success, Failure fail) {
    // A waiting message shown with the request comes down once the request's block has run.
    const std::shared_ptr<platform::WaitedCall> call = platform::WaitedCall::start();
    auto onSuccess = [success = std::move(success), call](const QByteArray &reply) {
        call->end([&] {
            // On success the caller's block runs before pruning, while the failure block below
            // prunes first.
            if (success) success(reply);
            removeEndedTasks();
        });
    };
    auto onFailure = [fail = std::move(fail), call](const platform::net::Error &error) {
        call->end([&] {
            removeEndedTasks();
            if (fail) fail(error);
        });
    };
    TaskList &list = taskList();
    // Held across the start, so a request started off the main thread cannot end before it is listed.
    QMutexLocker lock(&list.mutex);
    // The task is added to the list only after start() returns, still under the lock.
    Task task = session.start(std::move(request), std::move(onSuccess), std::move(onFailure));
    list.tasks.append(task);
    return task;
}

void PXNetWorking::cancelAllRequest() {
    TaskList &list = taskList();
    QMutexLocker lock(&list.mutex);
    // cancel() never runs a block itself: the failure blocks run later, outside this lock.
    for (const Task &task : std::as_const(list.tasks)) task->cancel();
    // The cancelled tasks are forgotten at once, so their later failure blocks find nothing to
    // prune.
    list.tasks.clear();
}

QList<PXNetWorking::Task> PXNetWorking::allTasks() {
    TaskList &list = taskList();
    QMutexLocker lock(&list.mutex);
    // Returns a copy, so the caller can walk it without holding the lock.
    return list.tasks;
}

platform::net::Session PXNetWorking::manager() {
    // A new Session on each call, so changes made to one returned session do not reach the next.
    platform::net::Session session;
    session.timeoutInterval = 30.0;
    session.acceptableContentTypes = {u"application/json"_s, u"text/html"_s, u"text/json"_s, u"text/plain"_s,
                                      u"text/javascript"_s,  u"text/xml"_s,  u"image/*"_s};
    return session;
}

void PXNetWorking::setSSLHelper(platform::net::Session &manager) {
    using platform::net::Challenge;
    using platform::net::Disposition;
    manager.challengeHandler = [](const Challenge &challenge, platform::net::Credential &credential) {
        // Any retry after a failed answer is cancelled, so a rejected credential is never offered
        // a second time.
        if (challenge.previousFailureCount > 0) {
            platform::log::error("Bad Username Or Password");
            return Disposition::CancelChallenge;
        }
        switch (challenge.kind) {
            case Challenge::Kind::ServerTrust:
                // The chain and the host name were verified; a failed verification is refused.
                return challenge.trustErrors.isEmpty() ? Disposition::UseCredential
                                                       : Disposition::CancelChallenge;
            case Challenge::Kind::ClientCertificate:
                return answerClientCertificate(credential);
            // Basic and NTLM challenges are left to the session's default handling.
            case Challenge::Kind::HttpBasic:
            case Challenge::Kind::HttpNtlm:
                return Disposition::PerformDefaultHandling;
            case Challenge::Kind::Other:
                break;
        }
        // Other kinds fall through to cancel.
        return Disposition::CancelChallenge;
    };
}

QString PXNetWorking::generateGETAbsoluteURL(const QString &url, const QVariantMap &params) {
    // With no parameters the URL comes back as given, even when it is empty.
    if (params.isEmpty()) return url;
    QString pairs;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QMetaType::Type type = QMetaType::Type(it.value().typeId());
        // Container values are skipped; only scalar values become pairs.
        if (type == QMetaType::QVariantMap || type == QMetaType::QVariantList ||
            type == QMetaType::QVariantHash || type == QMetaType::QStringList ||
            type == QMetaType::QJsonObject || type == QMetaType::QJsonArray)
            continue;
        pairs += u'&' + it.key() + u'=' + OVSecurityHelper::paramValueText(it.value());
    }
    // An empty url returns the pairs alone, with their leading '&'.
    if (url.isEmpty()) return pairs;
    const bool web = url.startsWith("http://"_L1) || url.startsWith("https://"_L1);
    // Non-http URLs, and cases with no usable pairs, come back unchanged.
    if (!web || pairs.isEmpty()) return url;
    if (!url.contains(u'?') && !url.contains(u'#')) return url + u'?' + pairs.mid(1);
    return url + pairs;
}

void PXNetWorking::cacheResponseObject(const QVariant &responseObject, const QString &requestUrl,
                                       const QVariantMap &parameters) {
    // An invalid or null value writes nothing and leaves any existing file in place.
    if (!responseObject.isValid() || responseObject.isNull()) return;
    // A byte array is stored as it is; any other value is written as indented JSON.
    const QByteArray bytes = responseObject.typeId() == QMetaType::QByteArray
                                 ? responseObject.toByteArray()
                                 : QJsonDocument::fromVariant(responseObject).toJson(QJsonDocument::Indented);
    if (!platform::replaceFile(cacheFilePath(requestUrl, parameters), bytes)) {
        // The address only: a query may carry parameters.
        platform::log::error("cache file error for request: {}",
                             QUrl(requestUrl).toString(QUrl::RemoveQuery));
    }
}

// A missing or unreadable file gives an empty array.
QByteArray PXNetWorking::cahceResponseWithURL(const QString &url, const QVariantMap &parameters) {
    // A cached reply is one the app took in: no longer than a reply may be.
    return platform::readFile(cacheFilePath(url, parameters), platform::net::BoundedReplyBody::kDefaultLimit)
        .read()
        .value_or(QByteArray());
}

qint64 PXNetWorking::totalCacheSize() {
    qint64 total = 0;
    // Counts hidden files too, but does not descend into subfolders. A missing folder gives 0.
    QDirIterator files(cacheFolder(), QDir::Files | QDir::Hidden);
    while (files.hasNext()) total += files.nextFileInfo().size();
    return total;
}

void PXNetWorking::clearCaches() {
    const QString folder = cacheFolder();
    // A missing folder is not an error; only a failed removal is logged.
    if (QDir(folder).exists() && !QDir(folder).removeRecursively())
        platform::log::error("clearing the response cache failed: {}", folder);
}

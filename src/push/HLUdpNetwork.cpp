/*
 * Sends named commands with JSON parameters through the push framework's request client and routes
 * each reply to the completion stored under its request id. reqWithInterface merges the delegate's
 * extra parameters, adds a signed token for app type 2, stores the task, sends it and arms a 30 s
 * time-out. A reply, a time-out and a cancel each go through takeTask, which removes the task
 * under the lock. Whichever comes first finishes the task, and the others find nothing. Replies
 * are moved to the main thread, parsed by udpParserData and passed to complete, which turns
 * transport failures into code -1.
 */
#include "push/HLUdpNetwork.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqCall.h"
#include "platform/foundation/AppNotifications.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Md5.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/Setting.h"
#include "push/HLUdpConfig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The app type whose requests carry a signed token.
constexpr quint64 kSignedAppType = 2;

// The server's eight-letter signing salt: a setting, so a deployment can change it.
QString signingSalt() {
    return platform::setting("ORVO_UDP_SIGN_SALT", "harlosig");
}

// Text order with runs of digits compared by their value: "9" before "10".
bool numericLess(const QString &a, const QString &b) {
    // "a9" sorts before "a10": the digit runs 9 and 10 differ in length, so the shorter one wins.
    // In "x07" against "x7", the runs match once the leading zero is stripped, and the loop goes
    // on.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit()) ++ei;
            while (ej < b.size() && b[ej].isDigit()) ++ej;
            // Compared as numbers without converting, so no run is too long.
            QStringView da = QStringView(a).mid(i, ei - i), db = QStringView(b).mid(j, ej - j);
            while (da.size() > 1 && da.front() == u'0') da = da.mid(1);
            while (db.size() > 1 && db.front() == u'0') db = db.mid(1);
            // Once leading zeros are stripped, a longer run is the larger number. Runs of equal
            // length are compared digit by digit, which orders them by value.
            if (da.size() != db.size()) return da.size() < db.size();
            if (const int order = da.compare(db); order != 0) return order < 0;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // When one text runs out, the one with less left over comes first: "ab" sorts before "abc". If
    // both remainders are zero the result is false, so "x07" and "x7" count as equal.
    return a.size() - i < b.size() - j;
}

// Server codes that mean the account is signed in elsewhere.
bool isSignedInElsewhere(int code) {
    return code == 10002 || code == 100010 || code == 110105 || code == 110111;
}

}  // namespace

HLUdpNetwork &HLUdpNetwork::shared() {
    // Lives until the process ends: the request client's thread may answer while statics are torn down.
    static auto *network = new HLUdpNetwork;
    return *network;
}

// The first id handed out is one above a random value from 0 to 99999999.
HLUdpNetwork::HLUdpNetwork() : reqGuid(int(QRandomGenerator::global()->generate() % 100000000)) {
    commonInit();
}

void HLUdpNetwork::commonInit() {
    // This object is its own request-client delegate, and each return to the active state triggers
    // a keepAlive.
    reqClient = std::make_unique<ReqClient>();
    reqClient->setDelegate(this);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::kApplicationDidBecomeActiveNotification,
        [this](const QVariant &) { didApplicationDidBecomeActive(); });
}

void HLUdpNetwork::setCallbackDelegate(QObject *owner, HLUdpNetworkCallbackDelegate *delegate) {
    delegate_.set(owner, delegate);
}

int HLUdpNetwork::reqWithInterface(const QString &command, const QVariantMap &paramer,
                                   HLUdpNetworkTask::CompletionHandler completionHandler) {
    // No task is stored and the completion is never called.
    if (command.isEmpty()) {
        outPutLog(u"UDP_CommonReq_Interface = nil!!!"_s);
        return -1;
    }
    // The delegate's pre-parameters are merged into a copy, and a key the delegate also gives
    // takes the delegate's value. The token is computed from the caller's parameters only and
    // inserted last, so it replaces any "token" key.
    QVariantMap parameters = paramer;
    delegate_.callHere(
        [&](HLUdpNetworkCallbackDelegate &delegate) { parameters.insert(delegate.udpNetworkPreParamer()); });
    if (HLUdpConfig::currentApp() == kSignedAppType)
        parameters.insert(u"token"_s, secretKeyWithParamer(paramer));

    const int id = backReqGuid();
    // Stored before the id is handed out, so a cancel right after the call finds the task.
    {
        std::lock_guard guard(lock);
        // Tasks are keyed by the decimal text of their id.
        mutableTaskDelegatesKeyedByGuid[QString::number(id)] =
            std::make_shared<HLUdpNetworkTask>(HLUdpNetworkTask{id, std::move(completionHandler)});
    }
    reqClient->requestWithId(id, command, stringWithDictionary(parameters));
    // Scheduled on the calling thread's scheduler. After 30 s, a task still waiting is removed and
    // its request cancelled. It then completes as a transport failure: state 3, code -1 and the
    // time-out text.
    platform::Scheduler::current().schedule(kTimeout, [id] {
        HLUdpNetwork &network = shared();
        const auto task = network.takeTask(id);
        if (!task) return;  // answered or cancelled in time
        network.reqClient->cancel(id);
        network.outPutLog(u"UDP_CommonReq_Timeout"_s);
        network.complete(*task, ReqClient::ConnectionFailed, QString());
    });
    return id;
}

void HLUdpNetwork::reqCancel(int id) {
    reqClient->cancel(id);
    // The task is removed without completing, so a later reply or time-out finds nothing.
    takeTask(id);
}

int HLUdpNetwork::backReqGuid() {
    // An atomic pre-increment, so concurrent callers get distinct ids.
    return ++reqGuid;
}

QString HLUdpNetwork::stringWithDictionary(const QVariantMap &dictionary) {
    // An empty map gives an empty text, not "{}".
    if (dictionary.isEmpty()) return QString();
    const QJsonDocument document(QJsonObject::fromVariantMap(dictionary));
    return QString::fromUtf8(document.toJson(QJsonDocument::Indented));
}

QString HLUdpNetwork::secretKeyWithParamer(const QVariantMap &paramer) {
    // For {"b":"2","a10":"x","a9":"y"}, the names sort to a9, a10, b and join to "a9ya10xb2". That
    // text is wrapped in the salt on both sides, hashed and upper-cased.
    QStringList names = paramer.keys();
    std::sort(names.begin(), names.end(), numericLess);
    QString joined;
    for (const QString &name : names) joined += name + paramer.value(name).toString();
    const QString salt = signingSalt();
    return udpNetHash(salt + joined + salt).toUpper();
}

QString HLUdpNetwork::udpNetHash(const QString &text) {
    return platform::md5Hex(text.toUtf8());
}

void HLUdpNetwork::udpParserData(
    const QByteArray &data,
    const std::function<void(int, int, const QJsonValue &, const QString &)> &finishParser) {
    // An empty reply reports code -1. Text that is not a JSON object reports -2. Both give
    // undefined data.
    if (data.isEmpty()) {
        finishParser(Failure, -1, QJsonValue(QJsonValue::Undefined), u"请求失败，请稍后重试"_s);
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        finishParser(Failure, -2, QJsonValue(QJsonValue::Undefined), u"Json解析错误"_s);
        return;
    }
    const QJsonObject reply = document.object();
    const QString code = platform::textValue(reply.value(u"code"_s));
    // Only a code whose text is "0" counts as success. Any other code is also passed to the
    // delegate's error hook, under the delegate lock.
    const int state = code == u"0"_s ? Success : Failure;
    if (state == Failure)
        delegate_.callHere(
            [&](HLUdpNetworkCallbackDelegate &delegate) { delegate.udpNetworkCommonReqErrorCallback(code); });
    finishParser(state, platform::intValue(QJsonValue(code)), reply.value(u"data"_s),
                 platform::textValue(reply.value(u"msg"_s)));
}

void HLUdpNetwork::outPutLog(const QString &log) {
    // The line is trimmed. With no delegate set, it is dropped.
    const QString line = log.trimmed();
    delegate_.callHere([&](HLUdpNetworkCallbackDelegate &delegate) { delegate.udpNetworkOutputLog(line); });
}

void HLUdpNetwork::didApplicationDidBecomeActive() {
    reqClient->keepAlive();
}

void HLUdpNetwork::didNetworkStatusChanged() {
    reqClient->keepAlive();
}

void HLUdpNetwork::onResponce(unsigned id, unsigned code, const QString &data) {
    // Queued to the main thread, with this object as the context.
    platform::dispatch::main(this, [this, id, code, data] {
        // Taken, not looked up: a time-out, a cancel and a reply can race, and only one may answer.
        if (const auto task = takeTask(int(id))) complete(*task, code, data);
    });
}

std::shared_ptr<HLUdpNetworkTask> HLUdpNetwork::takeTask(int id) {
    std::lock_guard guard(lock);
    auto found = mutableTaskDelegatesKeyedByGuid.find(QString::number(id));
    if (found == mutableTaskDelegatesKeyedByGuid.end()) return nullptr;
    // The task is moved out of the map, so the caller's shared pointer keeps it alive while its
    // completion runs.
    auto task = std::move(found->second);
    mutableTaskDelegatesKeyedByGuid.erase(found);
    return task;
}

void HLUdpNetwork::complete(const HLUdpNetworkTask &task, unsigned transportCode, const QString &reply) {
    const auto &completion = task.completionHandler;
    // With no handler nothing more happens; the task has already left the map.
    if (!completion) return;
    const QJsonValue none(QJsonValue::Undefined);
    if (transportCode == ReqClient::ParameterError) {
        completion(Failure, -1, u"参数错误"_s, none);
        return;
    }
    // Every transport code other than Delivered and ParameterError reports the time-out text. That
    // includes the ConnectionFailed that a time-out passes in.
    if (transportCode != ReqClient::Delivered) {
        completion(Failure, -1, OVReqCall::kTimeoutMessage, none);
        return;
    }
    udpParserData(reply.toUtf8(), [&](int state, int code, const QJsonValue &data, const QString &message) {
        // Signed in elsewhere: the caller still hears the failure, so nothing waits forever.
        if (isSignedInElsewhere(code)) outPutLog(u"UDP_CommonReq_接口请求异地登录"_s);
        completion(state, code, message, data);
    });
}

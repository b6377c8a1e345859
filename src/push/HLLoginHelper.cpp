/*
 * Builds the user-agent texts for the IM channel: a request agent with a fixed prefix, and a web
 * agent made of the engine's agent, a marker and the same fields. The web agent goes into the
 * registered "UserAgent" default, and its base is cached up to the marker. resetUseragentWithUid
 * uses that cache when it holds the marker and otherwise asks the device for the web view's agent
 * on a later turn. Sign-out removes the cache.
 */
#include "push/HLLoginHelper.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/HLKeyChain.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/UserDefaults.h"
#include "push/HLUdpConfig.h"

#include <QMutex>
#include <QMutexLocker>

using platform::UserDefaults;

namespace {

const QString kUserAgentCacheKey = QStringLiteral("kUserDefaultsKeyOfLoginUserAgentCache");
const QString kUserAgentKey = QStringLiteral("UserAgent");
const QString kWebMarker = QStringLiteral("/VorlenUAID");

struct AppIdentity {
    QString shortName;
    QString projectNumber;
};

// Any other app value gives an empty short name and project number, leaving those fields empty in
// both agents.
AppIdentity currentIdentity() {
    switch (HLUdpConfig::currentApp()) {
        case 3:
            return {QStringLiteral("vrk"), QStringLiteral("18")};
        case 4:
            return {QStringLiteral("tql"), QStringLiteral("19")};
        case 5:
            return {QStringLiteral("mzh"), QStringLiteral("30")};
        case 6:
            return {QStringLiteral("orvo"), QStringLiteral("28")};
        case 7:
            return {QStringLiteral("mzh"), QStringLiteral("23")};
        default:
            return {};
    }
}

QString uidText(int uid) {
    // Uid 0, used on sign-out, leaves the last field empty, not "0".
    return uid == 0 ? QString() : QString::number(uid);
}

// The web user agent cut before an earlier suffix (the cut text registered), then the suffix appended and
// registered. The cache on disk keeps the agent up to the marker only: the suffix carries the session id,
// which never goes into user defaults.
QString finishWebUserAgent(QString userAgent, int uid, const QString &session_id) {
    // For "A B/VorlenUAID/x/…" the agent is cut to "A B", which is registered, and "A
    // B/VorlenUAID" is cached. An agent without the marker is cached whole with the marker added.
    const int marker = int(userAgent.indexOf(kWebMarker));
    UserDefaults &defaults = UserDefaults::standard();
    if (marker >= 0) {
        userAgent.truncate(marker);
        defaults.registerDefaults({{kUserAgentKey, userAgent}});
    }
    defaults.setValue(kUserAgentCacheKey, userAgent + kWebMarker);
    defaults.synchronize();
    const AppIdentity app = currentIdentity();
    // The marker, then the app's name and number, device name, session id, version, device id and
    // uid, slash-separated.
    userAgent += QStringLiteral("%1/%2/%3/%4/%5/IOS/%6/%7/%8")
                     .arg(kWebMarker, app.shortName, app.projectNumber, HLLoginHelper::currentDeviceName(),
                          session_id, HLLoginHelper::currentVersion(), HLKeyChain::gen_uuid(), uidText(uid));
    defaults.registerDefaults({{kUserAgentKey, userAgent}});
    return userAgent;
}

}  // namespace

QString HLLoginHelper::resetReqUseragentWithUid(int uid, const QString &session_id) {
    const AppIdentity app = currentIdentity();
    // The same fields as the web agent behind a fixed prefix; nothing is stored.
    return QStringLiteral("VorlenReqUAID/%1/%2/%3/%4/IOS/%5/%6/%7")
        .arg(app.shortName, app.projectNumber, currentDeviceName(), session_id, currentVersion(),
             HLKeyChain::gen_uuid(), uidText(uid));
}

void HLLoginHelper::resetUseragentWithUid(int uid, const QString &session_id,
                                          std::function<void(const QString &userAgent)> complication) {
    const QString cached = UserDefaults::standard().string(kUserAgentCacheKey);
    // The cache is used only when it holds the marker; then the callback runs before this call
    // returns.
    if (!cached.isEmpty() && cached.contains(kWebMarker)) {
        const QString userAgent = finishWebUserAgent(cached, uid, session_id);
        if (complication) complication(userAgent);
        return;
    }
    // A web view answers its user agent asynchronously; the answer comes at the next turn.
    platform::dispatch::mainQueue([uid, session_id, complication = std::move(complication)] {
        const QString userAgent =
            finishWebUserAgent(platform::DeviceInfo::webViewUserAgent(), uid, session_id);
        if (complication) complication(userAgent);
    });
}

void HLLoginHelper::clearUseragentCache() {
    UserDefaults &defaults = UserDefaults::standard();
    defaults.remove(kUserAgentCacheKey);
    defaults.synchronize();
}

QString HLLoginHelper::currentVersion() {
    // A mutex guards the cache, so calls from more than one thread are serialised. An empty short
    // version is asked for again on the next call.
    static QMutex mutex;
    static QString cached;
    QMutexLocker lock(&mutex);
    if (cached.isEmpty()) cached = platform::DeviceInfo::shortVersion();
    return cached;
}

QString HLLoginHelper::currentDeviceName() {
    return platform::DeviceInfo::deviceName(platform::DeviceInfo::machine());
}

/*
 * Maps an app type to the project name and project id that the push channel uses. It also passes
 * the project, environment, cookie, user agent and uid on to the push framework's configuration.
 * configApp stores the type in the shared instance's atomic, and currentApp reads it back from any
 * thread.
 */
#include "push/HLUdpConfig.h"

#include "platform/imclient/ConfigApi.h"
#include "push/HLLoginHelper.h"

using namespace Qt::StringLiterals;

namespace {

struct AppIdentity {
    QString projectName, projectId;
};

// Types 1 and 2 have a name but no id. A type outside 1 to 7 gives two empty texts.
AppIdentity identity(quint64 appType) {
    switch (appType) {
        case 1:
            return {u"HL_SELLER"_s, {}};
        case 2:
            return {u"HL_CUSTOM"_s, {}};
        case 3:
            return {u"HL_VRK"_s, u"18"_s};
        case 4:
            return {u"HL_VRK"_s, u"19"_s};
        case 5:
            return {u"HL_MZH"_s, u"30"_s};
        case 6:
            return {u"HL_ORVO"_s, u"28"_s};
        case 7:
            return {u"HL_MZH"_s, u"23"_s};
        default:
            return {};
    }
}

}  // namespace

HLUdpConfig &HLUdpConfig::shared() {
    static HLUdpConfig config;
    return config;
}

quint64 HLUdpConfig::currentApp() {
    return shared().appType.load();
}

void HLUdpConfig::configApp(quint64 appType, quint64 environmentType) {
    shared().appType = appType;
    const QString project = projectName(appType);
    // An unknown type gives an empty name, so this call leaves the framework's project as it was.
    if (!project.isEmpty()) ConfigApi::setProject(project);
    ConfigApi::setEnv(environmentType == 1 ? u"release"_s : u"test"_s);
    // The user agent is built with uid 0 and an empty text, so it carries no user until a later
    // setupUserAgent.
    setupUserAgent(HLLoginHelper::resetReqUseragentWithUid(0, QString()));
}

void HLUdpConfig::setupCookie(const QString &cookie) {
    ConfigApi::setCookie(cookie);
}
void HLUdpConfig::setupUserAgent(const QString &userAgent) {
    ConfigApi::setUserAgent(userAgent);
}
void HLUdpConfig::setupUid(quint64 uid) {
    ConfigApi::setUid(uid);
}

QString HLUdpConfig::projectName(quint64 appType) {
    return identity(appType).projectName;
}
QString HLUdpConfig::projectId(quint64 appType) {
    return identity(appType).projectId;
}

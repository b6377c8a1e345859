#include "platform/imclient/ConfigApi.h"

#include "platform/foundation/Setting.h"

#include <QMutex>

namespace {

const char *const kDefaultServerUrl = "wss://push.harlo.example/imclient";

struct Config {
    QMutex mutex;
    QString project, env, cookie, userAgent;
    quint64 uid = 0;
};

Config &config() {
    static Config c;
    return c;
}

template <typename T>
void store(T Config::*field, const T &value) {
    QMutexLocker lock(&config().mutex);
    config().*field = value;
}

template <typename T>
T load(T Config::*field) {
    QMutexLocker lock(&config().mutex);
    return config().*field;
}

}  // namespace

void ConfigApi::setProject(const QString &project) {
    store(&Config::project, project);
}
void ConfigApi::setEnv(const QString &env) {
    store(&Config::env, env);
}
void ConfigApi::setCookie(const QString &cookie) {
    store(&Config::cookie, cookie);
}
void ConfigApi::setUserAgent(const QString &userAgent) {
    store(&Config::userAgent, userAgent);
}
void ConfigApi::setUid(quint64 uid) {
    store(&Config::uid, uid);
}

QString ConfigApi::project() {
    return load(&Config::project);
}
QString ConfigApi::env() {
    return load(&Config::env);
}
QString ConfigApi::cookie() {
    return load(&Config::cookie);
}
QString ConfigApi::userAgent() {
    return load(&Config::userAgent);
}
quint64 ConfigApi::uid() {
    return load(&Config::uid);
}

QUrl ConfigApi::serverUrl() {
    return QUrl(platform::setting("ORVO_PUSH_URL", kDefaultServerUrl));
}

QNetworkRequest ConfigApi::handshakeRequest() {
    QNetworkRequest request(serverUrl());
    const QString agent = userAgent();
    if (!agent.isEmpty()) request.setRawHeader("User-Agent", agent.toUtf8());
    const QString cookieText = cookie();
    if (!cookieText.isEmpty()) request.setRawHeader("Cookie", cookieText.toUtf8());
    return request;
}

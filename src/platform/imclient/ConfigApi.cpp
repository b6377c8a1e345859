/*
 * Keeps the push identity in one function-local static behind a mutex, so setters on one thread
 * and getters on others each see a whole value. The server address comes from a setting with a
 * built-in fallback. handshakeRequest builds the opening request from that address, the user agent
 * and the cookie.
 */
#include "platform/imclient/ConfigApi.h"

#include "platform/foundation/Setting.h"
#include "platform/net/HeaderValue.h"

#include <QMutex>

namespace {

const char *const kDefaultServerUrl = "wss://push.harlo.example/imclient";

struct Config {
    QMutex mutex;
    QString project, env, cookie, userAgent;
    quint64 uid = 0;
};

Config &config() {
    // A function-local static, so it is built on first use and its construction is thread-safe
    // under the language rules.
    static Config c;
    return c;
}

// One template pair serves every field through a member pointer: store(&Config::uid, 7) sets uid
// to 7 under the lock, and load(&Config::uid) reads it back as a copy.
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

std::optional<QNetworkRequest> ConfigApi::handshakeRequest() {
    QNetworkRequest request(serverUrl());
    const std::pair<const char *, QString> headers[] = {{"User-Agent", userAgent()}, {"Cookie", cookie()}};
    for (const auto &[name, text] : headers) {
        // An empty value leaves the header out rather than sending it empty.
        if (text.isEmpty()) continue;
        const std::optional<QByteArray> value =
            platform::net::headerValue(QStringLiteral("imclient.login"), name, text);
        // One header that headerValue rejects drops the whole request, so the caller gets no
        // request at all rather than one missing its cookie or user agent.
        if (!value) return std::nullopt;
        request.setRawHeader(name, *value);
    }
    return request;
}

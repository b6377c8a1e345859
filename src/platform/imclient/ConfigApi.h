#pragma once

#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <optional>

// The push framework's identity of the application: what it tells the push server about itself on
// every connection. Set from the main thread, read from the framework's threads.
class ConfigApi {
public:
    static void setProject(const QString &project);
    static void setEnv(const QString &env);
    // nullptr-like empty text removes the cookie.
    static void setCookie(const QString &cookie);
    static void setUserAgent(const QString &userAgent);
    static void setUid(quint64 uid);

    static QString project();
    static QString env();
    static QString cookie();
    static QString userAgent();
    static quint64 uid();

    // The push server: a built-in address that ORVO_PUSH_URL replaces (local servers, tests).
    static QUrl serverUrl();
    // The WebSocket opening request: server address, cookie and user agent, verified TLS. Nothing when the
    // cookie or user agent would not make a sound header (the refusal is logged).
    static std::optional<QNetworkRequest> handshakeRequest();
};

#pragma once

#include <QString>
#include <QtGlobal>
#include <atomic>

// The push channel's view of the application's identity; the app type picks per-product values.
class HLUdpConfig {
public:
    static HLUdpConfig &shared();
    static quint64 currentApp();

    // Stores the app type, gives the push framework its project and environment ("release" for 1,
    // "test" otherwise) and a first user agent without a user.
    static void configApp(quint64 appType, quint64 environmentType);
    static void setupCookie(const QString &cookie);
    static void setupUserAgent(const QString &userAgent);
    static void setupUid(quint64 uid);

    // Per app type: the project name given to the push framework and the "projectid" of the
    // channel's login text; empty for the types without one.
    static QString projectName(quint64 appType);
    static QString projectId(quint64 appType);

    std::atomic<quint64> appType{0};

private:
    HLUdpConfig() = default;
};

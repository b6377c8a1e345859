#pragma once

#include <QString>

namespace platform::crash {

// Writes a report file when the process dies of a fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL):
// the app id, the version, the user identifier, the signal and a backtrace, in Library/Caches/crash of the
// app home. The signal handler only uses async-signal-safe calls, so everything it writes is prepared here.
class CrashReporter {
public:
    static void startWithAppId(const QString &appId);
    static void setAppVersion(const QString &version);
    static void setUserIdentifier(const QString &userIdentifier);

    static bool isStarted();
    static QString appId();
    static QString appVersion();
    static QString userIdentifier();
    static QString reportFolder();
};

}  // namespace platform::crash

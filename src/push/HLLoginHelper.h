#pragma once

#include <QString>
#include <functional>

// The push channel's user agent and the version and device-name texts that go into it.
class HLLoginHelper {
public:
    static QString resetReqUseragentWithUid(int uid, const QString &session_id);
    static void resetUseragentWithUid(int uid, const QString &session_id,
                                      std::function<void(const QString &userAgent)> complication);
    static void clearUseragentCache();
    static QString currentVersion();
    static QString currentDeviceName();
};

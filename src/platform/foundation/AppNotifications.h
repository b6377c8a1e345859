#pragma once

#include <QString>

// Names of the application's lifecycle notifications, posted on the default centre by the app shell.
namespace platform {

inline const QString kApplicationDidEnterBackgroundNotification =
    QStringLiteral("applicationDidEnterBackgroundNoti");
inline const QString kApplicationWillEnterForegroundNotification =
    QStringLiteral("applicationWillEnterForegroundNoti");
inline const QString kApplicationWillTerminateNotification = QStringLiteral("applicationWillTerminateNoti");
inline const QString kApplicationDidBecomeActiveNotification =
    QStringLiteral("applicationDidBecomeActiveNoti");

}  // namespace platform

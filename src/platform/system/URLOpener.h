#pragma once

#include <QString>
#include <QStringList>

namespace platform::system {

// Hands an address to the phone: the dialler for "tel:" and "telprompt:", the settings app, other apps.
// The address travels as written: a URL parser would read "telprompt://10086" as an IPv4 host and
// hand on "0.0.39.102". The desktop has none of these apps, so every address handed over is recorded
// instead, for tests and the demo to read. Main thread only.
void openURL(const QString &url);

// The address of the application's own page in the phone's settings.
inline constexpr char kOpenSettingsURLString[] = "app-settings:";

// Whether the phone has something to open the address with: the web, the dialler and the app's own
// settings page. It refuses the settings app's inner pages ("prefs:"), as newer phones do.
bool canOpenURL(const QString &url);

// What was handed over since the last clear, oldest first.
QStringList openedURLs();
void clearOpenedURLs();

}  // namespace platform::system

#pragma once

#include <QMarginsF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <optional>

namespace platform {

// What the phone would report about itself: a profile with a phone default that tests can replace.
struct DeviceProfile {
    QString machine = QStringLiteral("iPhone10,3");  // the hardware model identifier
    QString systemVersion = QStringLiteral("13.0");
    QSizeF screenSize{375, 812};             // points
    QSize screenPixelMode{1125, 2436};       // the screen's current mode in pixels; empty when it reports none
    QMarginsF safeAreaInsets{0, 44, 0, 34};  // left, top, right, bottom
};

class DeviceInfo {
public:
    static DeviceProfile profile();
    static void setProfile(const DeviceProfile &profile);  // tests
    static void resetProfile();

    static QString machine();
    // The marketing name of the model; an identifier the table does not know is returned as it is.
    static QString deviceName(const QString &machine);
    static QString systemVersion();
    static QSizeF screenSize();
    static QMarginsF safeAreaInsets();

    // 36 upper-case hexadecimal characters with hyphens, made once per app home and never made again over
    // one that stands: none, with a log line, while the stored one cannot be read (it may be readable at
    // the next start).
    static std::optional<QString> vendorIdentifier();

    // The dotted IPv4 address of the last active, non-loopback interface; empty when there is none.
    static QString ipv4Address();

    static QString shortVersion();      // "1.0.0"
    static QString bundleIdentifier();  // "com.harlo.orvoApp"
    // The name the phone shows under the app's icon, and in messages that name the app.
    static QString displayName();  // "Orvo"

    // The user agent a web view reports: the registered "UserAgent" default when there is one,
    // else the engine's own text.
    static QString webViewUserAgent();
    static QString defaultWebUserAgent();
};

}  // namespace platform

/*
 * Answers questions about the device from one process-wide DeviceProfile guarded by a mutex.
 * profile() returns a copy taken under the lock, and each field getter takes such a copy, so a
 * test calling setProfile on another thread is never seen half-written. Model names come from a
 * fixed table scanned in order. The vendor identifier is read from a file in the app home's
 * Library folder, or created and stored there when none is found, under a mutex of its own. The
 * version, bundle and name strings are fixed, and the web user agent prefers a registered default
 * over a built text.
 */
#include "platform/device/DeviceInfo.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/FileRead.h"
#include "platform/foundation/FileReplace.h"
#include "platform/foundation/Logger.h"
#include "platform/foundation/UserDefaults.h"

#include <QMutex>
#include <QMutexLocker>
#include <QNetworkInterface>
#include <QUuid>

namespace platform {

namespace {

// Function-local statics are built on first use, so the order in which static objects of different
// files are initialised does not matter here.
QMutex &profileMutex() {
    static QMutex mutex;
    return mutex;
}

DeviceProfile &currentProfile() {
    static DeviceProfile profile;
    return profile;
}

struct ModelName {
    const char *machine;
    const char *name;
};

// Compared in this order: the first row with the identifier names it.
constexpr ModelName kModelNames[] = {
    {"i386", "iPhone Simulator"},    {"x86_64", "iPad Simulator"},
    {"iPhone1,1", "iPhone"},         {"iPhone1,2", "iPhone"},
    {"iPhone2,1", "iPhone"},         {"iPhone3,1", "iPhone 4"},
    {"iPhone3,2", "iPhone 4"},       {"iPhone3,3", "iPhone 4"},
    {"iPhone4,1", "iPhone 4s"},      {"iPhone5,1", "iPhone 5"},
    {"iPhone5,2", "iPhone 5"},       {"iPhone5,3", "iPhone 5c"},
    {"iPhone5,4", "iPhone 5c"},      {"iPhone6,1", "iPhone 5s"},
    {"iPhone6,2", "iPhone 5s"},      {"iPhone7,1", "iPhone 6 Plus"},
    {"iPhone7,2", "iPhone 6"},       {"iPhone8,1", "iPhone 6s"},
    {"iPhone8,2", "iPhone 6s Plus"}, {"iPhone9,1", "iPhone 7"},
    {"iPhone9,2", "iPhone 7 Plus"},  {"iPhone10,1", "iPhone 8"},
    {"iPhone10,4", "iPhone 8"},      {"iPhone10,2", "iPhone 8 Plus"},
    {"iPhone10,5", "iPhone 8 Plus"}, {"iPhone10,3", "iPhone X"},
    {"iPhone10,6", "iPhone X"},      {"iPhone8,4", "iPhone SE"},
    {"iPod1,1", "iPod Touch"},       {"iPod2,1", "iPod Touch"},
    {"iPod3,1", "iPod Touch"},       {"iPod4,1", "iPod Touch"},
    {"iPod5,1", "iPod Touch"},       {"iPad1,1", "iPad"},
    {"iPad2,1", "iPad 2"},           {"iPad2,2", "iPad 2"},
    {"iPad2,3", "iPad 2"},           {"iPad2,4", "iPad 2"},
    {"iPad2,5", "iPad Mini"},        {"iPad2,6", "iPad Mini"},
    {"iPad2,7", "iPad Mini"},        {"iPad3,1", "iPad 3"},
    {"iPad3,2", "iPad 3"},           {"iPad3,3", "iPad 3"},
    {"iPad3,4", "iPad 4"},           {"iPad3,5", "iPad 4"},
    {"iPad3,6", "iPad 4"},           {"iPad4,1", "iPad Air"},
    {"iPad4,2", "iPad Air"},         {"iPad4,3", "iPad Air"},
    {"iPad4,4", "iPad Mini"},        {"iPad4,5", "iPad Mini"},
    {"iPad4,6", "iPad Mini"},
};

}  // namespace

// A copy is returned, so the caller keeps a consistent snapshot after the lock is released.
DeviceProfile DeviceInfo::profile() {
    QMutexLocker lock(&profileMutex());
    return currentProfile();
}

void DeviceInfo::setProfile(const DeviceProfile &profile) {
    QMutexLocker lock(&profileMutex());
    currentProfile() = profile;
}

// Restores the phone default that the struct's member initialisers give.
void DeviceInfo::resetProfile() {
    setProfile(DeviceProfile{});
}

// Each getter copies the whole profile under the lock and keeps one field, so two getters called
// in a row may see different profiles if setProfile runs between them.
QString DeviceInfo::machine() {
    return profile().machine;
}
QString DeviceInfo::systemVersion() {
    return profile().systemVersion;
}
QSizeF DeviceInfo::screenSize() {
    return profile().screenSize;
}
QMarginsF DeviceInfo::safeAreaInsets() {
    return profile().safeAreaInsets;
}

// A linear, case-sensitive scan in which the first exact match wins: "iPhone10,6" gives "iPhone
// X", while an identifier missing from the table, such as "iPhone11,2", comes back unchanged.
QString DeviceInfo::deviceName(const QString &machine) {
    for (const ModelName &row : kModelNames) {
        if (machine == QLatin1String(row.machine)) return QString::fromLatin1(row.name);
    }
    return machine;
}

std::optional<QString> DeviceInfo::vendorIdentifier() {
    // Serialises the read, check and create steps so two threads of this process cannot each make
    // and store a different identifier.
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    const QString path = AppHome::library() + QStringLiteral("/vendor-identifier");
    // An identifier and a line end, read within a small bound.
    const FileContents stored = readFile(path, 256);
    // Only an unreadable file stops here. Any other result, including no file at all, falls
    // through, and text that does not parse leads to a new identifier.
    if (stored.found == FileContents::Found::Unreadable) {
        log::error("the vendor identifier cannot be read, there is none this time: {}", log::safe(path));
        return std::nullopt;
    }
    // Trimming drops the line end. Accepted text is returned as stored, so its case and braces are
    // whatever the file holds.
    const QString text = QString::fromLatin1(stored.bytes).trimmed();
    if (!QUuid::fromString(text).isNull()) return text;
    // None yet, or text that is no identifier: nothing of worth is written over.
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // A new file renamed over the name: a hard link planted there keeps what it had.
    replaceFile(path, made.toLatin1());
    return made;
}

// Walks every interface and overwrites `address` on each IPv4 entry, so the last qualifying entry
// in Qt's interface order wins. Interfaces that are down, not running or loopback are skipped.
QString DeviceInfo::ipv4Address() {
    QString address;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack)) {
            continue;
        }
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) address = entry.ip().toString();
        }
    }
    return address;
}

QString DeviceInfo::shortVersion() {
    return QStringLiteral("1.0.0");
}

QString DeviceInfo::bundleIdentifier() {
    return QStringLiteral("com.harlo.orvoApp");
}

QString DeviceInfo::displayName() {
    return QStringLiteral("Orvo");
}

QString DeviceInfo::defaultWebUserAgent() {
    QString os = systemVersion();
    // Dots become underscores, so system version "13.0" gives "CPU OS 13_0".
    os.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("Mozilla/5.0 (Phone; CPU OS %1) WebKit (KHTML, like Gecko) Mobile").arg(os);
}

QString DeviceInfo::webViewUserAgent() {
    const QString registered = UserDefaults::standard().string(QStringLiteral("UserAgent"));
    // An empty registered value counts as none.
    return registered.isEmpty() ? defaultWebUserAgent() : registered;
}

}  // namespace platform

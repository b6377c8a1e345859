#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Logger.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QSettings>
#include <QTemporaryFile>
#include <cstdio>

namespace platform {

UserDefaults::UserDefaults() {
    load();
}

UserDefaults &UserDefaults::standard() {
    static UserDefaults defaults;
    return defaults;
}

void UserDefaults::resetStandard() {
    UserDefaults &defaults = standard();
    QMutexLocker lock(&defaults.mutex_);
    defaults.registered_.clear();
    defaults.load();
}

namespace {

// A few keys of short texts: a file far beyond this is no preferences file of the app's.
constexpr qint64 kMaxBytes = 1 << 20;

// The ini file of the earlier version, and the name it takes once carried over.
const QString kEarlierName = QStringLiteral("/orvo.ini");
const QString kCarriedName = QStringLiteral("/orvo.ini.carried-over");

}  // namespace

// Caller holds the lock, or is the constructor.
void UserDefaults::load() {
    fileName_ = AppHome::preferences() + QStringLiteral("/orvo.json");
    stored_.clear();
    const FileContents current = AppHome::readFile(fileName_, kMaxBytes);
    // A file that stands but cannot be read is not written over: what it holds is not lost to a change.
    writable_ = current.found != FileContents::Found::Unreadable;
    if (current.found == FileContents::Found::Read)
        stored_ = QJsonDocument::fromJson(current.bytes).object().toVariantMap();
    else if (!writable_)
        log::error("the preferences cannot be read, nothing is stored this run: {}", log::safe(fileName_));
    else
        carryOverEarlier();
}

// Caller holds the lock, or is the constructor. Preferences kept by an earlier version, an ini file, are
// read once and carried over, so the saved account and choices survive the update; the ini is then
// renamed away, so that no later start reads it again.
void UserDefaults::carryOverEarlier() {
    const QString earlier = AppHome::preferences() + kEarlierName;
    const FileContents ini = AppHome::readFile(earlier, kMaxBytes);
    if (ini.found == FileContents::Found::Absent) return;
    if (ini.found == FileContents::Found::Unreadable) {
        log::error("the earlier preferences cannot be read, they are not carried over: {}",
                   log::safe(earlier));
        return;
    }
    {
        // The settings reader takes only a name: the bytes read are parsed from a private copy.
        QTemporaryFile copy(AppHome::tmp() + QStringLiteral("/earlier-preferences-XXXXXX"));
        if (!copy.open() || copy.write(ini.bytes) != ini.bytes.size() || !copy.flush()) return;
        const QSettings settings(copy.fileName(), QSettings::IniFormat);
        for (const QString &key : settings.allKeys()) stored_.insert(key, settings.value(key));
    }
    if (stored_.isEmpty() || save())
        ::rename(QFile::encodeName(earlier).constData(),
                 QFile::encodeName(AppHome::preferences() + kCarriedName).constData());
}

// Caller holds the lock.
bool UserDefaults::save() const {
    return writable_ &&
           AppHome::writeFile(fileName_, QJsonDocument(QJsonObject::fromVariantMap(stored_)).toJson());
}

QVariant UserDefaults::value(const QString &key) const {
    QMutexLocker lock(&mutex_);
    return stored_.contains(key) ? stored_.value(key) : registered_.value(key);
}

QString UserDefaults::string(const QString &key) const {
    const QVariant v = value(key);
    return v.canConvert<QString>() ? v.toString() : QString();
}

void UserDefaults::setValue(const QString &key, const QVariant &value) {
    QMutexLocker lock(&mutex_);
    stored_.insert(key, value);
    save();
}

void UserDefaults::remove(const QString &key) {
    QMutexLocker lock(&mutex_);
    if (stored_.remove(key) > 0) save();
}

bool UserDefaults::contains(const QString &key) const {
    QMutexLocker lock(&mutex_);
    return stored_.contains(key) || registered_.contains(key);
}

void UserDefaults::registerDefaults(const QVariantMap &defaults) {
    QMutexLocker lock(&mutex_);
    for (auto it = defaults.begin(); it != defaults.end(); ++it) registered_.insert(it.key(), it.value());
}

void UserDefaults::synchronize() {}

QString UserDefaults::fileName() const {
    QMutexLocker lock(&mutex_);
    return fileName_;
}

}  // namespace platform

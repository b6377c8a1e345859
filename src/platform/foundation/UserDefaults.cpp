#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/AppHome.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QSettings>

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

// Caller holds the lock, or is the constructor.
void UserDefaults::load() {
    fileName_ = AppHome::preferences() + QStringLiteral("/orvo.json");
    QFile file(fileName_);
    if (file.open(QIODevice::ReadOnly)) {
        stored_ = QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
        return;
    }
    stored_.clear();
    // Preferences kept by an earlier version, an ini file: read once and carried over, so the saved
    // account and choices survive the update.
    const QString earlier = AppHome::preferences() + QStringLiteral("/orvo.ini");
    if (!QFile::exists(earlier)) return;
    const QSettings settings(earlier, QSettings::IniFormat);
    for (const QString &key : settings.allKeys()) stored_.insert(key, settings.value(key));
    if (!stored_.isEmpty()) save();
}

// Caller holds the lock.
void UserDefaults::save() const {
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

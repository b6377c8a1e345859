#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/AppHome.h"

#include <QMutexLocker>

namespace platform {

namespace {

std::unique_ptr<QSettings> openSettings() {
    return std::make_unique<QSettings>(AppHome::preferences() + QStringLiteral("/orvo.ini"),
                                       QSettings::IniFormat);
}

}  // namespace

UserDefaults::UserDefaults() : settings_(openSettings()) {}

UserDefaults &UserDefaults::standard() {
    static UserDefaults defaults;
    return defaults;
}

void UserDefaults::resetStandard() {
    UserDefaults &defaults = standard();
    QMutexLocker lock(&defaults.mutex_);
    defaults.settings_->sync();
    defaults.settings_ = openSettings();
    defaults.registered_.clear();
}

QVariant UserDefaults::value(const QString &key) const {
    QMutexLocker lock(&mutex_);
    if (settings_->contains(key)) return settings_->value(key);
    return registered_.value(key);
}

QString UserDefaults::string(const QString &key) const {
    const QVariant v = value(key);
    return v.canConvert<QString>() ? v.toString() : QString();
}

void UserDefaults::setValue(const QString &key, const QVariant &value) {
    QMutexLocker lock(&mutex_);
    settings_->setValue(key, value);
}

void UserDefaults::remove(const QString &key) {
    QMutexLocker lock(&mutex_);
    settings_->remove(key);
}

bool UserDefaults::contains(const QString &key) const {
    QMutexLocker lock(&mutex_);
    return settings_->contains(key) || registered_.contains(key);
}

void UserDefaults::registerDefaults(const QVariantMap &defaults) {
    QMutexLocker lock(&mutex_);
    for (auto it = defaults.begin(); it != defaults.end(); ++it) registered_.insert(it.key(), it.value());
}

void UserDefaults::synchronize() {
    QMutexLocker lock(&mutex_);
    settings_->sync();
}

QString UserDefaults::fileName() const {
    QMutexLocker lock(&mutex_);
    return settings_->fileName();
}

}  // namespace platform

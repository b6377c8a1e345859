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
// Where a preferences file past the bound goes, numbered when the name is taken.
const QString kTooLargeSuffix = QStringLiteral(".too-large");

}  // namespace

// Caller holds the lock, or is the constructor.
void UserDefaults::load() {
    fileName_ = AppHome::preferences() + QStringLiteral("/orvo.json");
    stored_.clear();
    const FileContents current = AppHome::readFile(fileName_, kMaxBytes);
    // A file that stands but cannot be read is not written over: what it holds is not lost to a change.
    writable_ = current.found != FileContents::Found::Unreadable;
    // One that an earlier version wrote past the bound would keep every start from storing anything, a
    // sign-in included: it is set aside whole, and the preferences start anew.
    if (!writable_) {
        const QString aside = AppHome::setAsideTooLarge(fileName_, kMaxBytes, fileName_ + kTooLargeSuffix);
        if (!aside.isEmpty()) {
            log::error("the preferences were past the bound a start reads, they are set aside as {}",
                       log::safe(aside));
            writable_ = true;
        }
    }
    if (current.found == FileContents::Found::Read)
        stored_ = QJsonDocument::fromJson(current.bytes).object().toVariantMap();
    if (writable_)
        carryOverEarlier();
    else
        log::error("the preferences cannot be read, nothing is stored this run: {}", log::safe(fileName_));
}

// Caller holds the lock, or is the constructor. Preferences kept by an earlier version, an ini file, are
// carried over at the first start that can read them, so the saved account and choices survive the
// update; what was stored since (while the ini could not be read) is newer and stays. The ini is then
// renamed away, so that no later start reads it again; until then it is left as it is.
void UserDefaults::carryOverEarlier() {
    const QString earlier = AppHome::preferences() + kEarlierName;
    const FileContents ini = AppHome::readFile(earlier, kMaxBytes);
    if (ini.found == FileContents::Found::Absent) return;
    if (ini.found == FileContents::Found::Unreadable) {
        log::error("the earlier preferences cannot be read, they are not carried over: {}",
                   log::safe(earlier));
        return;
    }
    QVariantMap carried = stored_;
    {
        // The settings reader takes only a name: the bytes read are parsed from a private copy.
        QTemporaryFile copy(AppHome::tmp() + QStringLiteral("/earlier-preferences-XXXXXX"));
        if (!copy.open() || copy.write(ini.bytes) != ini.bytes.size() || !copy.flush()) return;
        const QSettings settings(copy.fileName(), QSettings::IniFormat);
        for (const QString &key : settings.allKeys())
            if (!carried.contains(key)) carried.insert(key, settings.value(key));
    }
    if (carried.size() == stored_.size() || store(std::move(carried)))
        ::rename(QFile::encodeName(earlier).constData(),
                 QFile::encodeName(AppHome::preferences() + kCarriedName).constData());
}

// Caller holds the lock. `values` become the stored ones, written as the file, unless the file would pass
// the bound every start reads within: that change is refused, and the file and what is stored stay as they
// were. False when nothing was written.
bool UserDefaults::store(QVariantMap values) {
    const QByteArray bytes = QJsonDocument(QJsonObject::fromVariantMap(values)).toJson();
    if (bytes.size() > kMaxBytes) {
        log::error(
            "the preferences would take {} bytes, more than the {} a start reads: the change is not made",
            bytes.size(), kMaxBytes);
        return false;
    }
    stored_ = std::move(values);
    return writable_ && AppHome::writeFile(fileName_, bytes);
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
    QVariantMap values = stored_;
    values.insert(key, value);
    store(std::move(values));
}

void UserDefaults::remove(const QString &key) {
    QMutexLocker lock(&mutex_);
    if (!stored_.contains(key)) return;
    QVariantMap values = stored_;
    values.remove(key);
    store(std::move(values));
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

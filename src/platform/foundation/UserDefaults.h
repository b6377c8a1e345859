#pragma once

#include <QMutex>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

namespace platform {

// The application's preferences: an ini file in Library/Preferences of the app home. Registered
// defaults answer reads when nothing is stored and are never written to the file.
class UserDefaults {
public:
    static UserDefaults &standard();
    // Drops the in-memory state and reads the file again, as a relaunch does (tests).
    static void resetStandard();

    QVariant value(const QString &key) const;
    QString string(const QString &key) const;
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    bool contains(const QString &key) const;  // stored or registered
    void registerDefaults(const QVariantMap &defaults);
    void synchronize();

    QString fileName() const;

private:
    UserDefaults();

    mutable QMutex mutex_;
    std::unique_ptr<QSettings> settings_;
    QVariantMap registered_;
};

}  // namespace platform

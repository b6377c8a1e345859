#pragma once

#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform {

// The application's preferences: a JSON file in Library/Preferences of the app home, read and written whole
// through the home's own reader and writer (AppHome::readFile, AppHome::writeFile). Registered defaults
// answer reads when nothing is stored and are never written to the file. A file that stands but cannot be
// read is never taken for none: it is left as it is, and changes hold only until the app ends. No change
// makes a file past the bound a start reads within: such a change is refused with a log line, and the
// file and the stored values stay as they were.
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
    // Every change is written as it is made; kept for callers that ask for it.
    void synchronize();

    QString fileName() const;

private:
    UserDefaults();
    void load();
    void carryOverEarlier();
    bool store(QVariantMap values);

    mutable QMutex mutex_;
    QString fileName_;
    QVariantMap stored_;
    QVariantMap registered_;
    bool writable_ = true;
};

}  // namespace platform

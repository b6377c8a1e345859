#pragma once

#include "platform/foundation/UserDefaults.h"

#include <QString>
#include <QVariant>

namespace orvotest {

// Sets one of the app's preferences for the life of this object, then puts back the value read before, or
// none. The tests of a binary share one app home: a preference a test leaves set is the next test's.
class ScopedPreference {
public:
    ScopedPreference(const QString &key, const QVariant &value)
        : key_(key), saved_(platform::UserDefaults::standard().value(key)) {
        platform::UserDefaults::standard().setValue(key_, value);
    }
    ~ScopedPreference() {
        if (saved_.isValid()) {
            platform::UserDefaults::standard().setValue(key_, saved_);
        } else {
            platform::UserDefaults::standard().remove(key_);
        }
    }
    ScopedPreference(const ScopedPreference &) = delete;
    ScopedPreference &operator=(const ScopedPreference &) = delete;

private:
    QString key_;
    QVariant saved_;
};

}  // namespace orvotest

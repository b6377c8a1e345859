#pragma once

#include "account/GeneralProperty.h"
#include "platform/foundation/UserDefaults.h"

#include <QString>
#include <QVariant>

namespace customertest {

// While it lives, the user has no place-search city, in memory or stored for the account; then what was
// there comes back. The map chooser stores the city of every place it locates, and the next test's wait
// for a city would otherwise hold before the map has answered.
class NoPlaceSearchCity {
public:
    explicit NoPlaceSearchCity(const QString &account)
        : key_(QStringLiteral("OVUserDefaultsKeyOfLocationCityS_") + account),
          stored_(platform::UserDefaults::standard().value(key_)),
          inMemory_(orvoUser()->poiSearchCity()) {
        forget();
    }
    ~NoPlaceSearchCity() {
        platform::UserDefaults &defaults = platform::UserDefaults::standard();
        if (stored_.isValid())
            defaults.setValue(key_, stored_);
        else
            defaults.remove(key_);
        orvoUser()->setPoiSearchCity(inMemory_);
    }
    NoPlaceSearchCity(const NoPlaceSearchCity &) = delete;
    NoPlaceSearchCity &operator=(const NoPlaceSearchCity &) = delete;

    // Forgets a city learned since.
    void forget() {
        orvoUser()->setPoiSearchCity(QString());
        platform::UserDefaults::standard().remove(key_);
    }

private:
    const QString key_;
    const QVariant stored_;
    const QString inMemory_;
};

}  // namespace customertest

#pragma once

#include <QGeoCoordinate>
#include <QString>

namespace platform {

// A place of the map service: a coordinate with a name and an address. Coordinates are in the one system
// that the map view shows and the map service's web calls take and give; nothing converts them.
struct MapPlace {
    QString name;
    QString address;
    QGeoCoordinate coordinate;
};

}  // namespace platform

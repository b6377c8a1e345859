#pragma once

#include "platform/map/MapPlace.h"

#include <QByteArray>
#include <QGeoCoordinate>
#include <QList>
#include <QString>
#include <optional>

// The map service's replies read into places. A reply whose "status" is not 0 (or that does not parse)
// is a failure and yields nothing.
class OVMapReply {
public:
    // Around a coordinate: the places nearby, the current place and its city. A city is a short name: a
    // longer text in its place is none (a log line says so), so no screen stores it.
    struct Surroundings {
        QList<platform::MapPlace> places;
        std::optional<platform::MapPlace> current;
        QString city;
    };
    static std::optional<Surroundings> surroundings(const QByteArray &reply,
                                                    const QGeoCoordinate &coordinate);
    // A search's results.
    static std::optional<QList<platform::MapPlace>> searchResults(const QByteArray &reply);
    // The service's message of a failed search (for the log).
    static QString failureMessage(const QByteArray &reply);
};

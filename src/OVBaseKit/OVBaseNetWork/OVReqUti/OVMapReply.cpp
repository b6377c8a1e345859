/*
 * Parses map service replies into places. surroundings handles a lookup around a coordinate,
 * searchResults handles a search, and failureMessage extracts the error text. Both parsers return
 * no value unless status reads "0". They share the place helper, which builds each MapPlace from
 * latitude, longitude, name and address members.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVMapReply.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Logger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// A reply that does not parse has no "status" and so counts as failed.
bool succeeded(const QJsonObject &reply) {
    return platform::textValue(reply.value("status"_L1)) == "0"_L1;
}

// The service sends coordinates that the app reads in single precision.
platform::MapPlace place(const QJsonValue &latitude, const QJsonValue &longitude, const QJsonValue &name,
                         const QJsonValue &address) {
    // The float casts keep about seven significant digits, so 121.4737021 may come back as roughly
    // 121.47370.
    return {platform::textValue(name), platform::textValue(address),
            QGeoCoordinate(float(platform::doubleValue(latitude)), float(platform::doubleValue(longitude)))};
}

QList<platform::MapPlace> nearbyPlaces(const QJsonValue &pois) {
    QList<platform::MapPlace> places;
    for (const QJsonValue &element : pois.toArray()) {
        const QJsonObject poi = element.toObject();
        const QJsonObject point = poi.value("point"_L1).toObject();
        // Here y is the latitude and x the longitude, in the order that place expects.
        places.append(
            place(point.value("y"_L1), point.value("x"_L1), poi.value("name"_L1), poi.value("addr"_L1)));
    }
    return places;
}

QList<platform::MapPlace> resultPlaces(const QJsonValue &results) {
    QList<platform::MapPlace> places;
    for (const QJsonValue &element : results.toArray()) {
        const QJsonObject result = element.toObject();
        const QJsonObject location = result.value("location"_L1).toObject();
        // Search results name their coordinates lat and lng, unlike the x and y of nearby points.
        places.append(place(location.value("lat"_L1), location.value("lng"_L1), result.value("name"_L1),
                            result.value("address"_L1)));
    }
    return places;
}

// The longest city name taken: real ones are a few characters; the screens store it among the preferences.
constexpr qsizetype kMaxCityLength = 64;

QString cityOf(const QJsonObject &result) {
    const QString city = platform::textValue(result.value("addressComponent"_L1).toObject().value("city"_L1));
    // A 65-character city is logged and replaced by an empty text; a city of 64 or fewer
    // characters passes unchanged.
    if (city.size() <= kMaxCityLength) return city;
    platform::log::error("the map service's city of {} characters is not taken: more than {}", city.size(),
                         kMaxCityLength);
    return {};
}

}  // namespace

std::optional<OVMapReply::Surroundings> OVMapReply::surroundings(const QByteArray &bytes,
                                                                 const QGeoCoordinate &coordinate) {
    const QJsonObject reply = QJsonDocument::fromJson(bytes).object();
    if (!succeeded(reply)) return std::nullopt;
    const QJsonObject result = reply.value("result"_L1).toObject();
    Surroundings found;
    found.city = cityOf(result);
    found.places = nearbyPlaces(result.value("pois"_L1));
    const QJsonValue formatted = result.value("formatted_address"_L1);
    // A non-empty formatted address becomes the current place at the queried coordinate. When no
    // pois came back it is also the only place, so the list is never empty while a current place
    // exists.
    if (formatted.isString() && !formatted.toString().isEmpty()) {
        found.current = platform::MapPlace{formatted.toString(), formatted.toString(), coordinate};
        if (found.places.isEmpty()) found.places.append(*found.current);
    } else if (!found.places.isEmpty()) {
        // Without a formatted address, the first nearby place becomes the current one; with
        // neither, current stays absent and places stays empty.
        found.current = found.places.first();
    }
    return found;
}

std::optional<QList<platform::MapPlace>> OVMapReply::searchResults(const QByteArray &bytes) {
    const QJsonObject reply = QJsonDocument::fromJson(bytes).object();
    if (!succeeded(reply)) return std::nullopt;
    return resultPlaces(reply.value("results"_L1));
}

QString OVMapReply::failureMessage(const QByteArray &bytes) {
    // Reads message from the raw bytes without checking status.
    return platform::textValue(QJsonDocument::fromJson(bytes).object().value("message"_L1));
}

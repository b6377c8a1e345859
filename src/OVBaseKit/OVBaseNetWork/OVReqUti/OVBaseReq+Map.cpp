#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Map.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVMapInterface.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Logger.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

const QString kMapFailureMessage = u"获取周边信息失败，请稍后重试"_s;

// "%f": six decimals, always with a point.
QString degreesText(double degrees) {
    return QString::number(degrees, 'f', 6);
}

// A reply that does not parse has no "status" and so counts as failed.
bool succeeded(const QJsonObject &reply) {
    return platform::textValue(reply.value("status"_L1)) == "0"_L1;
}

// The service sends coordinates that the app reads in single precision.
platform::MapPlace place(const QJsonValue &latitude, const QJsonValue &longitude, const QJsonValue &name,
                         const QJsonValue &address) {
    return {platform::textValue(name), platform::textValue(address),
            QGeoCoordinate(float(platform::doubleValue(latitude)), float(platform::doubleValue(longitude)))};
}

QList<platform::MapPlace> nearbyPlaces(const QJsonValue &pois) {
    QList<platform::MapPlace> places;
    for (const QJsonValue &element : pois.toArray()) {
        const QJsonObject poi = element.toObject();
        const QJsonObject point = poi.value("point"_L1).toObject();
        places.append(
            place(point.value("y"_L1), point.value("x"_L1), poi.value("name"_L1), poi.value("addr"_L1)));
    }
    return places;
}

QList<platform::MapPlace> searchResults(const QJsonValue &results) {
    QList<platform::MapPlace> places;
    for (const QJsonValue &element : results.toArray()) {
        const QJsonObject result = element.toObject();
        const QJsonObject location = result.value("location"_L1).toObject();
        places.append(place(location.value("lat"_L1), location.value("lng"_L1), result.value("name"_L1),
                            result.value("address"_L1)));
    }
    return places;
}

}  // namespace

void OVBaseReq::other_requestForPoiSearchWithLocationCoorDinate(const QGeoCoordinate &coordinate,
                                                                PoiSearchFinish finishBlock) {
    const QString url = OVMapInterface::url(
        u"/geocoder/v2/"_s,
        {{u"location"_s, degreesText(coordinate.latitude()) + u',' + degreesText(coordinate.longitude())},
         {u"output"_s, u"json"_s},
         {u"pois"_s, u"1"_s}});
    PXNetWorking::normalGetWithUrl(
        url, false,
        [finishBlock, coordinate](const QByteArray &bytes) {
            const QJsonObject reply = QJsonDocument::fromJson(bytes).object();
            if (!succeeded(reply)) {
                finishBlock(false, {}, std::nullopt, {}, kMapFailureMessage);
                return;
            }
            const QJsonObject result = reply.value("result"_L1).toObject();
            const QString city =
                platform::textValue(result.value("addressComponent"_L1).toObject().value("city"_L1));
            QList<platform::MapPlace> places = nearbyPlaces(result.value("pois"_L1));
            std::optional<platform::MapPlace> current;
            const QJsonValue formatted = result.value("formatted_address"_L1);
            if (formatted.isString() && !formatted.toString().isEmpty()) {
                current = platform::MapPlace{formatted.toString(), formatted.toString(), coordinate};
                if (places.isEmpty()) places.append(*current);
            } else if (!places.isEmpty()) {
                current = places.first();
            }
            finishBlock(true, places, current, city, QString());
        },
        [finishBlock](const platform::net::Error &) {
            finishBlock(false, {}, std::nullopt, {}, kMapFailureMessage);
        });
}

void OVBaseReq::other_requestforSearchWithCity(const QString &city, const QString &keyS, int count,
                                               PlaceSearchFinish finishBlock) {
    const QString url = OVMapInterface::url(u"/place/v2/search"_s, {{u"q"_s, keyS},
                                                                    {u"region"_s, city},
                                                                    {u"page_size"_s, QString::number(count)},
                                                                    {u"scope"_s, u"1"_s},
                                                                    {u"output"_s, u"json"_s}});
    PXNetWorking::normalGetWithUrl(
        url, false,
        [finishBlock](const QByteArray &bytes) {
            const QJsonObject reply = QJsonDocument::fromJson(bytes).object();
            if (!succeeded(reply)) {
                platform::log::error("搜索位置错误={}", platform::textValue(reply.value("message"_L1)));
                finishBlock(false, {}, kMapFailureMessage);
                return;
            }
            finishBlock(true, searchResults(reply.value("results"_L1)), QString());
        },
        [finishBlock](const platform::net::Error &) { finishBlock(false, {}, kMapFailureMessage); });
}

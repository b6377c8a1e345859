#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq.h"
#include "platform/map/MapPlace.h"

#include <QGeoCoordinate>
#include <optional>

// The map service
namespace OVBaseReq {

using PoiSearchFinish = std::function<void(bool success, const QList<platform::MapPlace> &places,
                                           const std::optional<platform::MapPlace> &currentPlace,
                                           const QString &city, const QString &message)>;
using PlaceSearchFinish =
    std::function<void(bool success, const QList<platform::MapPlace> &places, const QString &message)>;

// Reverse geocoding with the nearby places; the current place is the formatted address at the asked
// coordinate, else the first nearby place. Failures read "获取周边信息失败，请稍后重试".
Task other_requestForPoiSearchWithLocationCoorDinate(const QGeoCoordinate &coordinate,
                                                     PoiSearchFinish finishBlock);
Task other_requestforSearchWithCity(const QString &city, const QString &keyS, int count,
                                    PlaceSearchFinish finishBlock);

}  // namespace OVBaseReq

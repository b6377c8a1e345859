/*
 * Builds map-service GET urls with OVMapInterface, sends them with PXNetWorking and hands the raw
 * bytes to OVMapReply to parse. A transport failure and an unparsable reply both reach the caller
 * with one fixed message. A cancelled request reaches nobody, because the error callback is
 * wrapped in OVReqCall::unlessCancelled.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Map.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVMapInterface.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVMapReply.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqCall.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Logger.h"

using namespace Qt::StringLiterals;

namespace {

// Both searches share this text, so the caller cannot tell a transport failure from a bad reply;
// only the place search logs the reply's own failure text.
const QString kMapFailureMessage = u"获取周边信息失败，请稍后重试"_s;

// "%f": six decimals, always with a point.
QString degreesText(double degrees) {
    // For example, 31.2 gives "31.200000" and -0.5 gives "-0.500000".
    return QString::number(degrees, 'f', 6);
}

}  // namespace

OVBaseReq::Task OVBaseReq::other_requestForPoiSearchWithLocationCoorDinate(const QGeoCoordinate &coordinate,
                                                                           PoiSearchFinish finishBlock) {
    // Latitude goes first: (31.2, 121.5) gives the location "31.200000,121.500000". pois "1" asks
    // for the nearby places.
    const QString url = OVMapInterface::url(
        u"/geocoder/v2/"_s,
        {{u"location"_s, degreesText(coordinate.latitude()) + u',' + degreesText(coordinate.longitude())},
         {u"output"_s, u"json"_s},
         {u"pois"_s, u"1"_s}});
    return PXNetWorking::normalGetWithUrl(
        url, false,
        [finishBlock, coordinate](const QByteArray &bytes) {
            // The coordinate is captured so that the parser can choose the current place for the
            // point that was asked about.
            const std::optional<OVMapReply::Surroundings> found = OVMapReply::surroundings(bytes, coordinate);
            if (!found) {
                // A failure reports no places, no current place and an empty city.
                finishBlock(false, {}, std::nullopt, {}, kMapFailureMessage);
                return;
            }
            finishBlock(true, found->places, found->current, found->city, QString());
        },
        OVReqCall::unlessCancelled([finishBlock](const platform::net::Error &) {
            finishBlock(false, {}, std::nullopt, {}, kMapFailureMessage);
        }));
}

OVBaseReq::Task OVBaseReq::other_requestforSearchWithCity(const QString &city, const QString &keyS, int count,
                                                          PlaceSearchFinish finishBlock) {
    // count becomes page_size, so it caps the number of results in one reply.
    const QString url = OVMapInterface::url(u"/place/v2/search"_s, {{u"q"_s, keyS},
                                                                    {u"region"_s, city},
                                                                    {u"page_size"_s, QString::number(count)},
                                                                    {u"scope"_s, u"1"_s},
                                                                    {u"output"_s, u"json"_s}});
    return PXNetWorking::normalGetWithUrl(
        url, false,
        [finishBlock](const QByteArray &bytes) {
            const std::optional<QList<platform::MapPlace>> places = OVMapReply::searchResults(bytes);
            if (!places) {
                // The reply's own failure text is only logged, through log::safe, and the caller
                // still gets the fixed message.
                platform::log::error("搜索位置错误={}",
                                     platform::log::safe(OVMapReply::failureMessage(bytes)));
                finishBlock(false, {}, kMapFailureMessage);
                return;
            }
            finishBlock(true, *places, QString());
        },
        OVReqCall::unlessCancelled(
            [finishBlock](const platform::net::Error &) { finishBlock(false, {}, kMapFailureMessage); }));
}

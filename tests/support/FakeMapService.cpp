/*
 * Serves as a map web service by wrapping a FakeOrganiserServer that does not point the app at
 * itself. It routes the reverse-geocoding and place-search paths to fixed JSON replies, seeded
 * with defaults, and forwards request queries to the wrapped server. While it lives, ORVO_MAP_API
 * holds its own address; destruction restores the earlier value, or unsets the variable if it was
 * not set before.
 */
#include "FakeMapService.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace orvotest {

namespace {

QJsonObject place(const QString &name, const QString &address, double latitude, double longitude) {
    return {{u"name"_s, name},
            {u"address"_s, address},
            {u"location"_s, QJsonObject{{u"lat"_s, latitude}, {u"lng"_s, longitude}}}};
}

// The point stores longitude as x and latitude as y, the reverse of the argument order.
QJsonObject poi(const QString &name, const QString &addr, double latitude, double longitude) {
    return {{u"name"_s, name},
            {u"addr"_s, addr},
            {u"point"_s, QJsonObject{{u"x"_s, longitude}, {u"y"_s, latitude}}}};
}

}  // namespace

FakeMapService::FakeMapService()
    : server_(std::make_unique<FakeOrganiserServer>(TestCertificates::shared().organiser, 0, false)) {
    replyReverseGeocoding(defaultReverseGeocoding());
    replyPlaceSearch(defaultPlaceSearch());
    // Both whether the variable was set and its value are saved, because an empty value and an
    // unset variable are restored differently.
    hadAddress_ = qEnvironmentVariableIsSet("ORVO_MAP_API");
    savedAddress_ = qgetenv("ORVO_MAP_API");
    qputenv("ORVO_MAP_API", address().toUtf8());
}

FakeMapService::~FakeMapService() {
    if (hadAddress_)
        qputenv("ORVO_MAP_API", savedAddress_);
    else
        qunsetenv("ORVO_MAP_API");
}

QString FakeMapService::address() const {
    return server_->siteRoot();
}

void FakeMapService::replyReverseGeocoding(const QJsonObject &json) {
    reply(reverseGeocodingPath(), FakeReply::json(json));
}

void FakeMapService::replyPlaceSearch(const QJsonObject &json) {
    reply(placeSearchPath(), FakeReply::json(json));
}

void FakeMapService::reply(const QString &path, const FakeReply &reply) {
    // The reply is captured by value, and a later call for the same path replaces the route. Map
    // paths lie outside the API path, so requests for them are matched by path.
    server_->route(path, [reply](const RecordedRequest &) { return reply; });
}

void FakeMapService::release() {
    server_->release();
}

QList<RecordedRequest> FakeMapService::requests() const {
    return server_->requests();
}

RecordedRequest FakeMapService::last(const QString &path) const {
    return server_->last(path);
}

int FakeMapService::count(const QString &path) const {
    return server_->count(path);
}

// The reverse-geocoding reply nests its fields under "result" and places points as x/y, while
// place search lists results with lat/lng locations.
QJsonObject FakeMapService::defaultReverseGeocoding() {
    const QJsonObject result{
        {u"formatted_address"_s, u"上海市浦东新区世博馆路70号"_s},
        {u"addressComponent"_s, QJsonObject{{u"province"_s, u"上海市"_s}, {u"city"_s, u"上海市"_s}}},
        {u"pois"_s, QJsonArray{poi(u"世博展览馆"_s, u"浦东新区国展路1099号"_s, 31.184391, 121.494712),
                               poi(u"中华艺术宫"_s, u"浦东新区上南路205号"_s, 31.186712, 121.497893)}},
    };
    return {{u"status"_s, 0}, {u"result"_s, result}};
}

QJsonObject FakeMapService::defaultPlaceSearch() {
    return {{u"status"_s, 0},
            {u"message"_s, u"ok"_s},
            {u"results"_s,
             QJsonArray{place(u"仁恒河滨花园"_s, u"浦东新区潍坊西路2弄"_s, 31.228411, 121.520127),
                        place(u"世茂滨江花园"_s, u"浦东新区潍坊西路1弄"_s, 31.231052, 121.513284)}}};
}

}  // namespace orvotest

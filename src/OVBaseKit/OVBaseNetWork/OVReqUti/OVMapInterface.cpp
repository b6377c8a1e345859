/*
 * Builds map service request addresses from two settings, the service address and the access key;
 * each is read again on every call.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVMapInterface.h"

#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Setting.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

constexpr char kDefaultServiceAddress[] = "https://api.map-service.example";
// A placeholder: deployments set their own key through ORVO_MAP_AK.
constexpr char kDefaultAccessKey[] = "ORVOMAPACCESSKEY0000000000000000";

}  // namespace

QString OVMapInterface::serviceAddress() {
    QString address = platform::setting("ORVO_MAP_API", kDefaultServiceAddress);
    while (address.endsWith(u'/')) address.chop(1);
    return address;
}

QString OVMapInterface::accessKey() {
    return platform::setting("ORVO_MAP_AK", kDefaultAccessKey);
}

QString OVMapInterface::url(const QString &path, const QList<std::pair<QString, QString>> &query) {
    QList<std::pair<QString, QString>> pairs = query;
    pairs.append({u"ak"_s, accessKey()});
    pairs.append({u"mcode"_s, platform::DeviceInfo::bundleIdentifier()});
    QString address = serviceAddress() + path + u'?';
    // For example, path "/geocoder" with {location, "31,121"} gives
    // "/geocoder?location=31%2C121&ak=…&mcode=…". The query is never empty, because ak and mcode
    // are always added.
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (i > 0) address += u'&';
        address += QString::fromLatin1(QUrl::toPercentEncoding(pairs[i].first)) + u'=' +
                   QString::fromLatin1(QUrl::toPercentEncoding(pairs[i].second));
    }
    return address;
}

#pragma once

#include "FakeOrganiserServer.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>

namespace orvotest {

// The map service's public web interface for tests and the demo: HTTPS on 127.0.0.1 with the shared test
// authority, answering reverse geocoding and place search with scripted replies (a plausible default
// until one is scripted) and recording every request with its decoded query. Points the app's map
// address at itself until destroyed.
class FakeMapService {
public:
    static QString reverseGeocodingPath() { return QStringLiteral("/geocoder/v2/"); }
    static QString placeSearchPath() { return QStringLiteral("/place/v2/search"); }

    FakeMapService();
    ~FakeMapService();
    FakeMapService(const FakeMapService &) = delete;
    FakeMapService &operator=(const FakeMapService &) = delete;

    QString address() const;  // https://127.0.0.1:<port>

    void replyReverseGeocoding(const QJsonObject &json);
    void replyPlaceSearch(const QJsonObject &json);
    void reply(const QString &path, const FakeReply &reply);
    // Answers every held reply of a request that has arrived.
    void release();

    // Requests by path; their `query` holds the decoded query fields.
    QList<RecordedRequest> requests() const;
    RecordedRequest last(const QString &path) const;
    int count(const QString &path) const;

    // {"status": 0, "result": {...}} with a city, a formatted address and two nearby places.
    static QJsonObject defaultReverseGeocoding();
    // {"status": 0, "results": [...]} with two places.
    static QJsonObject defaultPlaceSearch();

private:
    std::unique_ptr<FakeOrganiserServer> server_;
    bool hadAddress_ = false;
    QByteArray savedAddress_;
};

}  // namespace orvotest

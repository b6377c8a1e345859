#pragma once

#include <QList>
#include <QString>
#include <utility>

// The map service's public web interface: its address and the application's access key are settings.
// ORVO_MAP_API points the address at another server (tests, the local demo); ORVO_MAP_AK gives the
// deployment's access key. The key travels only in request addresses and is never logged.
class OVMapInterface {
public:
    static QString serviceAddress();
    static QString accessKey();

    // serviceAddress + path + the query, each value percent-encoded on its own so that no text can change
    // another key; "ak" and "mcode" (the bundle identifier) close every query.
    static QString url(const QString &path, const QList<std::pair<QString, QString>> &query);
};

/*
 * Parses the server list leniently. Text that is not a JSON array yields an empty list. Each entry
 * missing a host, or with a port outside 1..65535, is dropped, and the rest keep their order.
 */
#include "platform/fileupload/FileServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QList<FileServer> FileServer::listFromJson(const QString &json) {
    QList<FileServer> servers;
    const QJsonArray entries = QJsonDocument::fromJson(json.toUtf8()).array();
    for (const QJsonValue &entry : entries) {
        const QJsonObject object = entry.toObject();
        FileServer server{object.value(QStringLiteral("host")).toString(),
                          object.value(QStringLiteral("ip")).toString(),
                          object.value(QStringLiteral("port")).toInt()};
        // toInt() gives 0 for a missing or non-numeric port, so such entries fail the range check.
        // An empty ip is allowed; the request then dials the host.
        if (server.host.isEmpty() || server.port <= 0 || server.port > 65535) continue;
        servers.append(server);
    }
    return servers;
}

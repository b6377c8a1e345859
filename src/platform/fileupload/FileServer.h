#pragma once

#include <QList>
#include <QString>

// One entry of a file-server list: the name its certificate carries, the address to dial, the port.
struct FileServer {
    QString host;
    QString ip;
    int port = 0;

    // Entries of a JSON array of {"host", "ip", "port"}; malformed entries are skipped.
    static QList<FileServer> listFromJson(const QString &json);
};

// A file-server list and an upload's answer from arbitrary bytes (the first byte picks which): every
// listed server is usable, and an upload only counts with status 200, code 0 and an address.
#include "platform/fileupload/FileServer.h"
#include "platform/fileupload/UploadReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    if (data[0] % 2 == 0) {
        const QList<FileServer> servers = FileServer::listFromJson(QString::fromUtf8(bytes));
        const QJsonDocument document = QJsonDocument::fromJson(QString::fromUtf8(bytes).toUtf8());
        require(servers.size() <= document.array().size());
        for (const FileServer &server : servers)
            require(!server.host.isEmpty() && server.port > 0 && server.port <= 65535);
        return 0;
    }
    require(!UploadReply::resultUrl(500, bytes));
    const std::optional<QString> url = UploadReply::resultUrl(200, bytes);
    if (!url) return 0;
    const QJsonObject answer = QJsonDocument::fromJson(bytes).object();
    require(!url->isEmpty() && answer.value(QStringLiteral("code")).toInt(-1) == 0 &&
            answer.value(QStringLiteral("url")).toString() == *url);
    return 0;
}

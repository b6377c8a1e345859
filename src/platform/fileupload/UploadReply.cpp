/*
 * Accepts only status 200 with a JSON object whose code is 0 and whose url is a non-empty string.
 * Anything else, including a body that does not parse, gives nullopt.
 */
#include "platform/fileupload/UploadReply.h"

#include <QJsonDocument>
#include <QJsonObject>

std::optional<QString> UploadReply::resultUrl(int httpStatus, const QByteArray &body) {
    if (httpStatus != 200) return std::nullopt;
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    const QString url = answer.value(QStringLiteral("url")).toString();
    // toInt(-1) makes a missing or non-numeric code fail, so {"url":"x"} alone is rejected.
    if (answer.value(QStringLiteral("code")).toInt(-1) != 0 || url.isEmpty()) return std::nullopt;
    return url;
}

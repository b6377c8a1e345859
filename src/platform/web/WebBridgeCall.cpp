/*
 * Reads a page's JSON call text into its id, name and payload, and writes the JSON answer that
 * goes back to the page.
 */
#include "platform/web/WebBridgeCall.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace platform {

std::optional<WebBridgeCall> WebBridgeCall::read(const QString &message) {
    // Text that is not valid JSON, or not an object, gives an empty object here, so the check
    // below rejects it.
    const QJsonObject call = QJsonDocument::fromJson(message.toUtf8()).object();
    const QJsonValue id = call.value(u"id"_s);
    const QJsonValue name = call.value(u"name"_s);
    // The id must be a number and the name a string; a missing payload reads as Undefined.
    if (!id.isDouble() || !name.isString()) return std::nullopt;
    return WebBridgeCall{id, name.toString(), call.value(u"payload"_s)};
}

QString WebBridgeCall::answerText(const QJsonValue &id, const QJsonValue &answer) {
    QJsonObject reply{{u"id"_s, id}};
    // An Undefined answer leaves out "value" entirely.
    if (!answer.isUndefined()) reply.insert(u"value"_s, answer);
    return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

}  // namespace platform

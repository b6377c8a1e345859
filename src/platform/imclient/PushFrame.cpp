/*
 * Builds, serialises and parses push frames as compact JSON objects. read sorts one server text
 * into an Inbound by its type and pulls out the fields that kind uses.
 */
#include "platform/imclient/PushFrame.h"

#include <QJsonDocument>

namespace PushFrame {

QJsonObject make(QLatin1StringView type, QJsonObject fields) {
    // Inserted last, so a caller's own "type" field is overwritten.
    fields.insert(QLatin1StringView("type"), QString(type));
    return fields;
}

QString encode(const QJsonObject &frame) {
    return QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
}

QJsonObject decode(const QString &text) {
    // Invalid JSON or a non-object gives an empty object; its type reads as empty text and matches
    // no kind.
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

Inbound read(const QString &text) {
    Inbound in;
    in.frame = decode(text);
    const QString kind = type(in.frame);
    if (kind == LoginAck) {
        in.kind = Inbound::LoginAnswer;
        in.loginCode = in.frame.value(QLatin1StringView("code")).toInt(-1);
    } else if (kind == Message) {
        const QJsonValue body = in.frame.value(QLatin1StringView("body"));
        if (!body.isString()) return in;
        in.kind = Inbound::PushedMessage;
        in.body = body.toString();
    } else if (kind == OtherLogin) {
        in.kind = Inbound::SignedInElsewhere;
    } else if (kind == KickOut || kind == LogoutAck) {
        in.kind = Inbound::SessionEnded;
    } else if (kind == Response) {
        in.requestId = in.frame.value(QLatin1StringView("id")).toInt(-1);
        // A missing or negative id leaves the kind Unknown.
        if (in.requestId < 0) return in;
        in.kind = Inbound::RequestAnswer;
        in.requestFailed = in.frame.contains(QLatin1StringView("error"));
        // Data that is not a string gives an empty body.
        in.body = in.frame.value(QLatin1StringView("data")).toString();
    }
    return in;
}

}  // namespace PushFrame

#include "platform/imclient/PushFrame.h"

#include <QJsonDocument>

namespace PushFrame {

QJsonObject make(QLatin1StringView type, QJsonObject fields) {
    fields.insert(QLatin1StringView("type"), QString(type));
    return fields;
}

QString encode(const QJsonObject &frame) {
    return QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
}

QJsonObject decode(const QString &text) {
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

}  // namespace PushFrame

#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

namespace platform {

// One call of a page over the web bridge, as the page sends it: {"id": number, "name": text, "payload": any}.
struct WebBridgeCall {
    QJsonValue id;
    QString name;
    QJsonValue payload;  // Undefined when the page sent none

    // Nothing for a message that is not such a call.
    static std::optional<WebBridgeCall> read(const QString &message);
    // The answer's text for the page: {"id": id} and "value" unless the answer is Undefined.
    static QString answerText(const QJsonValue &id, const QJsonValue &answer);
};

}  // namespace platform

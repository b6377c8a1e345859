#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <optional>

// Timestamps, date texts and dates by a numbered format type (1 "yyyy-MM-dd", 2 "HH:mm:ss",
// 3 "HH:mm", 4 "yyyy-MM", 5 "MM-dd HH:mm:ss" (formatting only), 6 "yyyy-MM-dd HH:mm:ss", any other
// "yyyy-MM-dd HH:mm"), in Chinese and the device's time zone.
class OVDateHelper {
public:
    // The timestamp is seconds since 1970 as a number or a text, fractions allowed.
    static QString helperForcalculateDateWithTimestamp(const QJsonValue &timestamp, qint64 type);
    // "2019年05月" reads as "2019-05"; nothing when the text does not fit the type's format.
    static std::optional<QDateTime> helperForDateWithTimeS(const QString &timeS, qint64 type);
};

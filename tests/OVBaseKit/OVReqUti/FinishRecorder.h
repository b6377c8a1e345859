#pragma once

#include "platform/foundation/Records.h"
#include "platform/map/MapPlace.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <memory>
#include <optional>
#include <type_traits>

namespace orvotest {

// Any finish-block value as JSON, so that one table can state the values of every form: records under
// their property names, lists as arrays, absent texts and records as null.
template <typename T>
QJsonValue finishValue(const T &value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int>) {
        return QJsonValue(value);
    } else if constexpr (std::is_same_v<T, QString>) {
        return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
    } else if constexpr (std::is_same_v<T, QJsonValue> || std::is_same_v<T, QJsonObject> ||
                         std::is_same_v<T, QJsonArray>) {
        return QJsonValue(value);
    } else if constexpr (std::is_same_v<T, platform::MapPlace>) {
        return QJsonObject{{"name", value.name},
                           {"address", value.address},
                           {"latitude", value.coordinate.latitude()},
                           {"longitude", value.coordinate.longitude()}};
    } else if constexpr (platform::RecordType<T>) {
        return platform::toJson(value);
    } else if constexpr (requires { value.has_value(); }) {
        return value ? finishValue(*value) : QJsonValue(QJsonValue::Null);
    } else if constexpr (requires { value.use_count(); }) {
        return value ? finishValue(*value) : QJsonValue(QJsonValue::Null);
    } else {
        QJsonArray array;
        for (const auto &element : value) array.append(finishValue(element));
        return array;
    }
}

// Records what a finish block was called with.
struct FinishRecorder {
    int calls = 0;
    QJsonArray values;

    // A block of any finish form.
    auto block() {
        return [this](const auto &...value) {
            ++calls;
            values = QJsonArray{finishValue(value)...};
        };
    }
};

// Where `actual` departs from `expected`, or an empty text. Objects match when every expected member
// matches (an empty expected object only matches an empty one); arrays element by element; numbers by
// value; an expected null also matches an absent value.
QString mismatch(const QJsonValue &expected, const QJsonValue &actual,
                 const QString &path = QStringLiteral("$"));

}  // namespace orvotest

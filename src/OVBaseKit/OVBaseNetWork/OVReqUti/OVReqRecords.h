#pragma once

#include "platform/foundation/Records.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>

// Records the catalogue fills key by key.
namespace OVReqRecords {

template <platform::RecordType T>
T filled(const QJsonObject &object) {
    T record{};
    platform::fill(record, object);
    return record;
}

// One filled record per object of a JSON array; anything but an array gives an empty list.
template <platform::RecordType T>
QList<T> filledList(const QJsonValue &array) {
    QList<T> records;
    for (const QJsonValue &element : array.toArray()) {
        if (element.isObject()) records.append(filled<T>(element.toObject()));
    }
    return records;
}

}  // namespace OVReqRecords

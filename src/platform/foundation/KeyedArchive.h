#pragma once

#include "platform/foundation/Records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace platform {

// Lists of records, or dictionaries, kept in files: every record under its property names, written
// atomically, in a file only the owner can read; read back by key-value filling, so records with plain
// fields (texts, numbers, flags, lists of texts) come back whole. A missing or damaged file, or one whose
// root is of the other kind, reads as nothing.
class KeyedArchive {
public:
    template <RecordType T>
    static bool archiveRootObject(const QList<T> &records, const QString &path) {
        QJsonArray array;
        for (const T &record : records) array.append(toJson(record));
        return writeArray(array, path);
    }

    template <RecordType T>
    static std::optional<QList<T>> unarchiveObject(const QString &path) {
        const std::optional<QJsonArray> array = readArray(path);
        if (!array) return std::nullopt;
        QList<T> records;
        for (const QJsonValue &element : *array) {
            if (!element.isObject()) continue;
            T record{};
            // Archives hold property names, so the record's own didFill() (which reads server keys) stays
            // out.
            records::fillGadget(records::planOf<T>(), &record, element.toObject());
            records.append(record);
        }
        return records;
    }

    static bool archiveRootDictionary(const QJsonObject &dictionary, const QString &path);
    static std::optional<QJsonObject> unarchiveDictionary(const QString &path);

    static bool writeArray(const QJsonArray &array, const QString &path);
    static std::optional<QJsonArray> readArray(const QString &path);

private:
    static bool writeDocument(const QJsonDocument &document, const QString &path);
    static std::optional<QJsonDocument> readDocument(const QString &path);
};

}  // namespace platform

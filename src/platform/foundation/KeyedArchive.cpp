#include "platform/foundation/KeyedArchive.h"

#include "platform/foundation/FileReplace.h"

#include <QFile>

namespace platform {

bool KeyedArchive::archiveRootDictionary(const QJsonObject &dictionary, const QString &path) {
    return writeDocument(QJsonDocument(dictionary), path);
}

std::optional<QJsonObject> KeyedArchive::unarchiveDictionary(const QString &path) {
    const std::optional<QJsonDocument> document = readDocument(path);
    if (!document || !document->isObject()) return std::nullopt;
    return document->object();
}

bool KeyedArchive::writeArray(const QJsonArray &array, const QString &path) {
    return writeDocument(QJsonDocument(array), path);
}

std::optional<QJsonArray> KeyedArchive::readArray(const QString &path) {
    const std::optional<QJsonDocument> document = readDocument(path);
    if (!document || !document->isArray()) return std::nullopt;
    return document->array();
}

bool KeyedArchive::writeDocument(const QJsonDocument &document, const QString &path) {
    return replaceFile(path, document.toJson(QJsonDocument::Compact));
}

std::optional<QJsonDocument> KeyedArchive::readDocument(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) return std::nullopt;
    return document;
}

}  // namespace platform

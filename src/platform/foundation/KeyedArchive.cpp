/*
 * Stores a JSON array or object in a file and reads it back. Every write goes through
 * writeDocument, which serialises compactly and hands the bytes to replaceFile. Every read goes
 * through readDocument, which reads at most kMaxBytes with readFile and parses the result. The
 * public readers then reject a root of the other kind, so a dictionary file never reads as an
 * array, or the reverse.
 */
#include "platform/foundation/KeyedArchive.h"

#include "platform/foundation/FileRead.h"
#include "platform/foundation/FileReplace.h"

namespace platform {

namespace {

// Archives hold lists of fairs and form settings: a file far beyond this is none of the app's.
constexpr qint64 kMaxBytes = 16 << 20;

}  // namespace

bool KeyedArchive::archiveRootDictionary(const QJsonObject &dictionary, const QString &path) {
    return writeDocument(QJsonDocument(dictionary), path);
}

std::optional<QJsonObject> KeyedArchive::unarchiveDictionary(const QString &path) {
    const std::optional<QJsonDocument> document = readDocument(path);
    // A missing or unparsable file, or a root that is an array, gives nullopt.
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
    // If nothing could be read, there is nothing to parse.
    const std::optional<QByteArray> bytes = readFile(path, kMaxBytes).read();
    if (!bytes) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    // fromJson still returns a document on failure, so the error is checked explicitly; a damaged
    // file reads as nothing, just like a missing one.
    if (error.error != QJsonParseError::NoError) return std::nullopt;
    return document;
}

}  // namespace platform

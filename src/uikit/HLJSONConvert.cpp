/*
 * Converts among texts, bytes and JSON values. Only objects and arrays serialise to compact JSON;
 * other values give empty bytes, which the callers treat as none. Parsing accepts only non-empty
 * input that parses with no error.
 */
#include "uikit/HLJSONConvert.h"

#include <QStringDecoder>

namespace {

QByteArray compact(const QJsonValue &value) {
    if (value.isObject()) return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray()) return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    return {};
}

}  // namespace

QByteArray hl_JSONData(const QString &text) {
    return text.toUtf8();
}

QByteArray hl_JSONData(const QByteArray &data) {
    return data;
}

QByteArray hl_JSONData(const QJsonValue &value) {
    // A string value gives its own UTF-8, not a quoted JSON string. Numbers, bools and null give
    // an empty QByteArray.
    if (value.isString()) return hl_JSONData(value.toString());
    return compact(value);
}

std::optional<QString> hl_JSONString(const QString &text) {
    return text;
}

std::optional<QString> hl_JSONString(const QByteArray &data) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(data);
    // The decoder flags invalid UTF-8 rather than replacing it silently, so bad bytes give none
    // instead of a damaged text.
    if (decoder.hasError()) return std::nullopt;
    return text;
}

std::optional<QString> hl_JSONString(const QJsonValue &value) {
    if (value.isString()) return value.toString();
    const QByteArray bytes = compact(value);
    // Numbers, bools, null and undefined serialise to nothing and so give none.
    if (bytes.isEmpty()) return std::nullopt;
    return QString::fromUtf8(bytes);
}

QJsonDocument hl_JSONObject(const QString &text) {
    return hl_JSONObject(text.toUtf8());
}

QJsonDocument hl_JSONObject(const QByteArray &data) {
    // Empty input gives a null document without parsing.
    if (data.isEmpty()) return {};
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // Any parse error gives a null document, even if part of the input parsed.
    if (error.error != QJsonParseError::NoError) return {};
    return document;
}

QJsonDocument hl_JSONObject(const QJsonValue &value) {
    if (value.isObject()) return QJsonDocument(value.toObject());
    if (value.isArray()) return QJsonDocument(value.toArray());
    // A string value is parsed as JSON text: the string "[1,2]" gives an array document.
    if (value.isString()) return hl_JSONObject(value.toString());
    return {};
}

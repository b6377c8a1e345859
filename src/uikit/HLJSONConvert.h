#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// JSON conversions of texts, bytes and JSON values. "None" is a null QByteArray, std::nullopt or a
// null QJsonDocument.

// A text gives its UTF-8 bytes; bytes give themselves; an array or object its compact JSON.
QByteArray hl_JSONData(const QString &text);
QByteArray hl_JSONData(const QByteArray &data);
QByteArray hl_JSONData(const QJsonValue &value);

// A text gives itself; bytes their UTF-8 text (none when not valid UTF-8); an array or object its
// compact JSON.
std::optional<QString> hl_JSONString(const QString &text);
std::optional<QString> hl_JSONString(const QByteArray &data);
std::optional<QString> hl_JSONString(const QJsonValue &value);

// An array or object gives itself; a text or bytes are parsed (an array or object at the top);
// anything else, empty bytes and parse errors give none.
QJsonDocument hl_JSONObject(const QString &text);
QJsonDocument hl_JSONObject(const QByteArray &data);
QJsonDocument hl_JSONObject(const QJsonValue &value);

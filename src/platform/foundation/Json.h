#pragma once

#include <QJsonValue>
#include <QString>

// Readings of a JSON value whatever type the server sent. None of them throws or crashes; null
// counts as absent; integers keep all 64 bits (never read through a double).
namespace platform {

// Absent key or null.
bool isAbsent(const QJsonValue &value);

// The leading decimal integer of a text, as server texts are read wherever a number is needed: blanks,
// an optional sign, digits ("12abc" -> 12, "-5" -> -5); 0 when there is none; clamped to 64 bits.
qint64 integerValue(const QString &text);

// 32-bit integer: numbers are truncated and clamped to the int range, texts give their leading
// integer ("12abc" -> 12, clamped), bools 1/0, anything else 0.
int intValue(const QJsonValue &value);
// 64-bit integer by the same rules; integers sent as JSON numbers come back exact.
qint64 longLongValue(const QJsonValue &value);
// Numbers as they are, texts their leading decimal number, bools 1/0, anything else 0.
double doubleValue(const QJsonValue &value);
// Numbers: not zero. Texts: after blanks, signs and zeros, a first character of Y, y, T, t or 1-9.
bool boolValue(const QJsonValue &value);

// The text form of whatever value comes: a text as it is, an integer in decimal ("1", never "1.0"),
// any other number in its shortest form, a bool as "1" or "0", an array or object as compact JSON.
// Absent or null gives the null QString (isNull()), so callers can leave the key out.
QString textValue(const QJsonValue &value);

}  // namespace platform

/*
 * Reads a JSON value of any type as an integer, a double, a bool or text, and reads the leading
 * integer of a text. Integers are recognised through toVariant() so that 64-bit values are read
 * exactly, while fractional or huge doubles go through clampedFromDouble. Texts are scanned by
 * hand in leadingInteger and boolValue, or with std::from_chars in leadingDouble. Absent values
 * and unexpected types fall back to 0, false or the null QString.
 */
#include "platform/foundation/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

namespace {

bool isInteger(const QJsonValue &value) {
    // QJsonValue keeps integers that fit 64 bits as integers; only toVariant() tells them apart.
    return value.isDouble() && value.toVariant().typeId() == QMetaType::LongLong;
}

template <typename Int>
Int clampedFromDouble(double d) {
    // NaN compares false against both bounds and would reach Int(d), whose result is undefined, so
    // it reads as 0 instead.
    if (std::isnan(d)) return 0;
    constexpr double lo = double(std::numeric_limits<Int>::min());
    constexpr double hi = double(std::numeric_limits<Int>::max());
    // The bounds are compared as doubles before converting, so Int(d) is always in range. For
    // qint64 the max rounds up to 2^63, so 1e19 clamps to max rather than overflowing; infinities
    // clamp here as well.
    if (d <= lo) return std::numeric_limits<Int>::min();
    if (d >= hi) return std::numeric_limits<Int>::max();
    return Int(d);
}

// The leading integer of a text: blanks, an optional sign, digits; clamped on overflow.
qint64 leadingInteger(const QString &text) {
    int i = 0;
    const int n = int(text.size());
    while (i < n && text.at(i).isSpace()) ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) negative = text.at(i++) == u'-';
    quint64 magnitude = 0;
    // A negative value may reach one more than a positive one, because qint64's min has magnitude
    // 2^63 and its max is 2^63-1.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    for (; i < n && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        const quint64 digit = quint64(text.at(i).unicode() - u'0');
        // The overflow check runs before the multiplication. With limit 9223372036854775807,
        // magnitude 922337203685477580 and digit 8, (limit-8)/10 is 922337203685477579, so the
        // magnitude clamps to the limit; with digit 7 the result lands exactly on the limit.
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    // A magnitude of 2^63 cannot be negated inside qint64, so min is returned directly;
    // "-9223372036854775808" and any longer negative run both give min.
    if (negative) return magnitude == limit ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
    return qint64(magnitude);
}

// The leading decimal number of a text ("12.5kg" -> 12.5), 0 when there is none.
double leadingDouble(const QString &text) {
    QByteArray bytes = text.trimmed().toLatin1();
    // std::from_chars accepts a leading '-' but not '+', so the plus sign is dropped.
    if (bytes.startsWith('+')) bytes.remove(0, 1);
    double d = 0.0;
    // from_chars ignores the process locale, so "1.5" never reads as 1 under a comma locale.
    const auto result = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), d);
    // A text with no leading number, such as "kg", fails with invalid_argument and reads as 0.
    return result.ec == std::errc() || result.ec == std::errc::result_out_of_range ? d : 0.0;
}

}  // namespace

qint64 integerValue(const QString &text) {
    return leadingInteger(text);
}

bool isAbsent(const QJsonValue &value) {
    return value.isUndefined() || value.isNull();
}

qint64 longLongValue(const QJsonValue &value) {
    // The exact integer path comes first. Any other double is truncated and clamped, so 3.9 gives
    // 3 and 1e30 gives the qint64 max.
    if (isInteger(value)) return value.toInteger();
    if (value.isDouble()) return clampedFromDouble<qint64>(value.toDouble());
    if (value.isString()) return leadingInteger(value.toString());
    if (value.isBool()) return value.toBool() ? 1 : 0;
    return 0;
}

int intValue(const QJsonValue &value) {
    // Fractional doubles are clamped straight into int, so 3e10 gives the int max.
    if (value.isDouble() && !isInteger(value)) return clampedFromDouble<int>(value.toDouble());
    // Everything else takes the 64-bit reading and is clamped afterwards, so "99999999999" gives
    // 2147483647.
    return int(std::clamp<qint64>(longLongValue(value), std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

double doubleValue(const QJsonValue &value) {
    if (value.isDouble()) return value.toDouble();
    if (value.isString()) return leadingDouble(value.toString());
    if (value.isBool()) return value.toBool() ? 1.0 : 0.0;
    return 0.0;
}

bool boolValue(const QJsonValue &value) {
    if (value.isBool()) return value.toBool();
    // Integers are compared as integers, so no 64-bit value passes through a double.
    if (isInteger(value)) return value.toInteger() != 0;
    if (value.isDouble()) return value.toDouble() != 0.0;
    if (!value.isString()) return false;
    const QString text = value.toString();
    int i = 0;
    const int n = int(text.size());
    while (i < n && text.at(i).isSpace()) ++i;
    // At most one sign is skipped, then the leading zeros; "", "-0" and "000" all run out of
    // characters and read false.
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) ++i;
    while (i < n && text.at(i) == u'0') ++i;
    if (i >= n) return false;
    const QChar c = text.at(i);
    // The first character after the zeros decides: "007" gives true from the '7', while "0.5"
    // stops at the '.' and "no" at the 'n', so both are false.
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

QString textValue(const QJsonValue &value) {
    switch (value.type()) {
        case QJsonValue::String:
            return value.toString();
        case QJsonValue::Double:
            // An integer prints with no fraction, so 1 gives "1".
            if (isInteger(value)) return QString::number(value.toInteger());
            // FloatingPointShortest gives the fewest digits that read back as the same double, so
            // 0.1 gives "0.1".
            return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        case QJsonValue::Bool:
            return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case QJsonValue::Array:
            return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
        case QJsonValue::Object:
            return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            break;
    }
    // Null and Undefined fall through to here and return the null QString.
    return QString();
}

}  // namespace platform

/*
 * Implements mismatch, the recursive JSON comparison that returns the first path where actual
 * departs from expected, e.g. "$.a[2]: expected 1, got 2". text renders any value compactly for
 * that message.
 */
#include "FinishRecorder.h"

#include <QJsonDocument>

namespace orvotest {

namespace {

// A scalar cannot be a document root, so it is wrapped in a one-element array and the brackets are
// cut off: 5 → "[5]" → "5".
QString text(const QJsonValue &value) {
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

}  // namespace

QString mismatch(const QJsonValue &expected, const QJsonValue &actual, const QString &path) {
    const QString differs =
        path + QStringLiteral(": expected ") + text(expected) + QStringLiteral(", got ") + text(actual);
    // A missing member arrives through got.value as undefined, so an expected null accepts it.
    if (expected.isNull()) return actual.isNull() || actual.isUndefined() ? QString() : differs;
    if (expected.isObject()) {
        if (!actual.isObject()) return differs;
        const QJsonObject want = expected.toObject(), got = actual.toObject();
        // Only expected keys are walked, so extra members in actual are ignored; this check alone
        // keeps {} from matching a non-empty object.
        if (want.isEmpty() != got.isEmpty()) return differs;
        for (auto it = want.begin(); it != want.end(); ++it) {
            if (QString why = mismatch(it.value(), got.value(it.key()), path + u'.' + it.key());
                !why.isEmpty())
                return why;
        }
        return {};
    }
    if (expected.isArray()) {
        if (!actual.isArray() || actual.toArray().size() != expected.toArray().size()) return differs;
        for (qsizetype i = 0; i < expected.toArray().size(); ++i) {
            const QString at = path + u'[' + QString::number(i) + u']';
            if (QString why = mismatch(expected.toArray().at(i), actual.toArray().at(i), at); !why.isEmpty())
                return why;
        }
        return {};
    }
    if (expected.isDouble() && actual.isDouble())
        return expected.toDouble() == actual.toDouble() ? QString() : differs;
    // Strings, booleans and mixed types use QJsonValue equality, so 1 against "1" differs.
    return expected == actual ? QString() : differs;
}

}  // namespace orvotest

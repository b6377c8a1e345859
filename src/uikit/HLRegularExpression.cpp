/*
 * Checks text against fixed patterns. Each pattern is built with Unicode classes. A whole-text
 * test wraps the pattern in an anchored group, while a contains test accepts a match anywhere in
 * the text. A pattern that fails to compile gives false, never an exception.
 */
#include "uikit/HLRegularExpression.h"

#include "platform/foundation/Logger.h"

#include <QRegularExpression>

namespace {

// Unicode classes for \d, \w and \s, as the phone's expressions read them.
QRegularExpression expression(const QString &pattern) {
    return QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption);
}

// An invalid pattern gives false before any match is attempted.
bool hasMatch(const QString &pattern, const QString &text) {
    const QRegularExpression re = expression(pattern);
    return re.isValid() && re.match(text).hasMatch();
}

// "^...$" lets "$" match before a final line break, so a scanned "690123450\n" would pass as digits;
// \A(?:...)\z holds the whole text to the pattern, line break included.
bool matchesWhole(const QString &pattern, const QString &text) {
    return hasMatch(QRegularExpression::anchoredPattern(pattern), text);
}

}  // namespace

bool HLRegularExpression::isPhoneNumber(const QString &text) {
    return matchesWhole(QStringLiteral("1[3|4|5|6|7|8|9]{1}[0-9]{9}"), text);
}

bool HLRegularExpression::detectionIsEmailQualified(const QString &text) {
    return hasMatch(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}"), text);
}

bool HLRegularExpression::detectionIsIdCardNumberQualified(const QString &text) {
    // anchoredPattern wraps the alternation in one group, so the text must be exactly 15 or
    // exactly 18 digits. A 16-digit text fails.
    return matchesWhole(QStringLiteral("[0-9]{15}|[0-9]{18}"), text);
}

bool HLRegularExpression::detectionIsPasswordQualified(const QString &text) {
    return matchesWhole(QStringLiteral("[a-zA-Z]\\w.{5,17}"), text);
}

bool HLRegularExpression::detectionIsIPAddress(const QString &text) {
    return hasMatch(
        QStringLiteral("((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)"), text);
}

// "*" allows zero digits, so an empty text passes.
bool HLRegularExpression::detectionIsAllNumber(const QString &text) {
    return matchesWhole(QStringLiteral("[0-9]*"), text);
}

bool HLRegularExpression::detectionIsEnglishAlphabet(const QString &text) {
    return matchesWhole(QStringLiteral("[A-Za-z]+"), text);
}

bool HLRegularExpression::detectionIsUrl(const QString &text) {
    return hasMatch(
        QStringLiteral("\\b(([\\w-]+://?|www[.])[^\\s()<>]+(?:\\([\\w\\d]+\\)|([^[:punct:]\\s]|/)))"), text);
}

bool HLRegularExpression::detectionIsChinese(const QString &text) {
    return hasMatch(QStringLiteral("[一-龥]+"), text);
}

// The highlight is compiled as a pattern, not as literal text, so characters like "." or "(" keep
// their regex meaning.
bool HLRegularExpression::detectionNormalText(const QString &text, const QString &highLightText) {
    const QRegularExpression re = expression(highLightText);
    if (!re.isValid()) return false;
    bool found = false;
    // The loop walks every non-overlapping match. The result is true as soon as the first match
    // exists, but the loop goes on to log the rest.
    for (auto it = re.globalMatch(text); it.hasNext();) {
        platform::log::error("----------------{}", it.next().capturedLength());
        found = true;
    }
    return found;
}

/*
 * Produces the enciphered "param" text. Keys are sorted with compareParamKeys and joined as
 * key=value pairs, then the UTF-8 bytes go through EncryptParamString and come out Base64-encoded.
 * compareParamKeys folds width and case and compares digit runs by their value. It falls back to a
 * literal compare, so the sort stays a strict order even among keys that fold alike.
 * paramValueText is the one value formatter, shared with the parameter builder and with URL
 * generation.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVSecurityHelper.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/Base64.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/Blowfish.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/HLKeyChain.h"
#include "platform/foundation/Json.h"

#include <QJsonValue>
#include <algorithm>
#include <memory>

namespace {

// Full-width forms and the ideographic space read as their ASCII counterparts; then case is folded.
char16_t foldKeyChar(QChar c) {
    // Example: full-width 'Ａ' (U+FF21) minus 0xFEE0 is U+0041 'A', which case folding then turns
    // into 'a'.
    char16_t u = c.unicode();
    if (u >= 0xFF01 && u <= 0xFF5E)
        u = char16_t(u - 0xFEE0);
    else if (u == 0x3000)
        u = u' ';
    return QChar(u).toCaseFolded().unicode();
}

bool isKeyDigit(QChar c) {
    return QChar(foldKeyChar(c)).isDigit();
}

int digitOf(QChar c) {
    return QChar(foldKeyChar(c)).digitValue();
}

// Compares the digit runs starting at i and j as numbers; advances both past their runs.
int compareDigitRuns(const QString &a, qsizetype &i, const QString &b, qsizetype &j) {
    while (i < a.size() && digitOf(a[i]) == 0 && i + 1 < a.size() && isKeyDigit(a[i + 1])) ++i;
    while (j < b.size() && digitOf(b[j]) == 0 && j + 1 < b.size() && isKeyDigit(b[j + 1])) ++j;
    // Leading zeros were skipped above, keeping the run's last digit, so "007" and "7" both arrive
    // here as the one-digit run "7", and "000" as "0".
    qsizetype endA = i, endB = j;
    while (endA < a.size() && isKeyDigit(a[endA])) ++endA;
    while (endB < b.size() && isKeyDigit(b[endB])) ++endB;
    int order = 0;
    // A longer run is the larger number, so "12" sorts after "9". Runs of equal length compare
    // digit by digit: "123" against "129" gives 3 - 9 = -6.
    if (endA - i != endB - j) {
        order = endA - i < endB - j ? -1 : 1;
    } else {
        for (qsizetype k = 0; k < endA - i && order == 0; ++k) order = digitOf(a[i + k]) - digitOf(b[j + k]);
    }
    // Both indices move past their full runs, including the skipped zeros, even when the runs were
    // equal.
    i = endA;
    j = endB;
    return order;
}

}  // namespace

int OVSecurityHelper::compareParamKeys(const QString &a, const QString &b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isKeyDigit(a[i]) && isKeyDigit(b[j])) {
            // A zero order means equal values, and the loop carries on after both runs.
            if (const int order = compareDigitRuns(a, i, b, j)) return order < 0 ? -1 : 1;
            continue;
        }
        const char16_t ca = foldKeyChar(a[i++]);
        const char16_t cb = foldKeyChar(b[j++]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // After folding, one key is a prefix of the other, and the longer sorts after it: "ab" comes
    // before "abc".
    if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
    // Keys equal but for case, width or leading zeros still get one fixed order.
    const int literal = a.compare(b);
    return literal < 0 ? -1 : (literal > 0 ? 1 : 0);
}

QString OVSecurityHelper::paramValueText(const QVariant &value) {
    return platform::textValue(QJsonValue::fromVariant(value));
}

QString OVSecurityHelper::securityHelperFactoryParamerString(const QVariantMap &params) {
    QStringList keys = params.keys();
    // QVariantMap keys are unique and compareParamKeys gives 0 only for identical keys, so the
    // result does not depend on input order.
    std::sort(keys.begin(), keys.end(),
              [](const QString &a, const QString &b) { return compareParamKeys(a, b) < 0; });
    QString text;
    // Values are written unescaped, so a value holding '&' or '=' lands in the text as it is.
    for (const QString &key : keys) text += key + u'=' + paramValueText(params.value(key)) + u'&';
    // Removes the last separator. An empty map gives an empty string.
    if (text.endsWith(u'&')) text.chop(1);
    return text;
}

QString OVSecurityHelper::securityHelperEncrypt(const QString &plain) {
    QByteArray bytes = plain.toUtf8();
    // The cipher reads a C string: a zero byte ends the text.
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0) bytes.truncate(zero);
    // fromLatin1 is enough because Base64 output is ASCII.
    return QString::fromLatin1(
        EncryptParamString(reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size())));
}

QString OVSecurityHelper::get_uuid() {
    return HLKeyChain::gen_uuid();
}

QByteArray EncryptParamString(const unsigned char *plain, int length) {
    // A fresh context for every call, so no key state carries over from one request to the next.
    auto context = std::make_unique<BlowfishContext>();
    context->randomKey = 1;
    // A negative length is treated as zero rather than turned into a huge size_t.
    const size_t n = size_t(std::max(length, 0));
    const unsigned mode = BlowfishModeCBC | BlowfishModePadCount;
    // The padded length plus the 8 bytes that carry the hidden key.
    QByteArray buffer(qsizetype(BlowfishEncryptedLength(context.get(), n, mode)), '\0');
    BlowfishEncrypt(context.get(), plain, reinterpret_cast<uint8_t *>(buffer.data()), n, mode, nullptr);
    return Base64Encode(buffer);
}

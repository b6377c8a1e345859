#pragma once

#include <QString>

// Text tests by regular expression. Anchored patterns test the whole text; the others pass when the
// text holds a match anywhere.
class HLRegularExpression {
public:
    static bool isPhoneNumber(const QString &text);
    static bool detectionIsEmailQualified(const QString &text);
    static bool detectionIsIdCardNumberQualified(const QString &text);
    static bool detectionIsPasswordQualified(const QString &text);
    static bool detectionIsIPAddress(const QString &text);
    static bool detectionIsAllNumber(const QString &text);
    static bool detectionIsEnglishAlphabet(const QString &text);
    static bool detectionIsUrl(const QString &text);
    static bool detectionIsChinese(const QString &text);
    // The highlight is a pattern as it stands; logs the length of every match. An invalid pattern: false.
    static bool detectionNormalText(const QString &text, const QString &highLightText);
};

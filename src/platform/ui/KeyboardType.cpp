/*
 * Maps the phone's keyboard kinds onto Qt input-method hints. It also filters inserted text down
 * to what such a keyboard could type.
 */
#include "platform/ui/KeyboardType.h"

namespace platform {

Qt::InputMethodHints inputMethodHintsFor(KeyboardType type, bool secure) {
    // Secure entry adds hidden text on top of whatever the kind adds.
    Qt::InputMethodHints hints = secure ? Qt::ImhHiddenText : Qt::ImhNone;
    switch (type) {
        case KeyboardType::NumberPad:
            return hints | Qt::ImhDigitsOnly;
        case KeyboardType::DecimalPad:
            return hints | Qt::ImhFormattedNumbersOnly;
        case KeyboardType::PhonePad:
            return hints | Qt::ImhDialableCharactersOnly;
        case KeyboardType::EmailAddress:
            return hints | Qt::ImhEmailCharactersOnly;
        case KeyboardType::URL:
            return hints | Qt::ImhUrlCharactersOnly;
        // The remaining kinds get no character restriction.
        default:
            return hints;
    }
}

QString typableText(KeyboardType type, const QString &text, TextRange range, const QString &replacement) {
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    QString typed;
    typed.reserve(replacement.size());
    switch (type) {
        case KeyboardType::NumberPad:
            for (QChar c : replacement)
                if (isDigit(c)) typed.append(c);
            return typed;
        case KeyboardType::PhonePad:
            for (QChar c : replacement)
                if (isDigit(c) || QStringView(u"+*#,;").contains(c)) typed.append(c);
            return typed;
        case KeyboardType::DecimalPad: {
            // A point already in the text outside the replaced range counts. For example, text
            // "3.5" with range location 2 and length 1, replaced by "7.2", keeps the "3." point
            // and gives "72".
            bool point = text.left(range.location).contains(u'.') ||
                         text.mid(range.location + range.length).contains(u'.');
            for (QChar c : replacement) {
                if (isDigit(c)) {
                    typed.append(c);
                } else if (c == u'.' && !point) {
                    typed.append(c);
                    point = true;
                }
            }
            return typed;
        }
        default:
            return replacement;
    }
}

}  // namespace platform

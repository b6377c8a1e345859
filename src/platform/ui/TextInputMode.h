#pragma once

#include <QLocale>
#include <QString>

namespace platform {

// The keyboard's current input mode, as far as an editor needs it: the language the input method
// writes in. Limits that cut text wait while a Chinese input method still composes.
class TextInputMode {
public:
    // A BCP 47 tag: "zh-Hans" for a simplified-Chinese input method, "zh-Hant" for a traditional one,
    // else language and region ("en-US"). The language set by setPrimaryLanguage() when there is one.
    static QString primaryLanguage();
    // Stands in for the input method's own language (tests pick a keyboard this way); an empty text
    // gives the input method's language back.
    static void setPrimaryLanguage(const QString &language);
    static QString primaryLanguageOf(const QLocale &locale);
};

}  // namespace platform

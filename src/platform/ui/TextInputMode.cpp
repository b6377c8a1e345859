/*
 * Works out the input method's primary language as a tag. A language set through
 * setPrimaryLanguage() wins while it is non-empty; otherwise the input method's locale is
 * converted, or the system locale when the application has no input method.
 */
#include "platform/ui/TextInputMode.h"

#include <QGuiApplication>
#include <QInputMethod>

namespace platform {

namespace {

QString &chosenLanguage() {
    static QString language;
    return language;
}

}  // namespace

QString TextInputMode::primaryLanguage() {
    if (!chosenLanguage().isEmpty()) return chosenLanguage();
    const QInputMethod *method = QGuiApplication::inputMethod();
    return primaryLanguageOf(method ? method->locale() : QLocale::system());
}

void TextInputMode::setPrimaryLanguage(const QString &language) {
    chosenLanguage() = language;
}

QString TextInputMode::primaryLanguageOf(const QLocale &locale) {
    const QString language = QLocale::languageToCode(locale.language());
    // Chinese takes its script and never a territory: the traditional Han script gives "zh-Hant",
    // and any other script, the default included, gives "zh-Hans".
    if (locale.language() == QLocale::Chinese)
        return language + (locale.script() == QLocale::TraditionalHanScript ? QStringLiteral("-Hant")
                                                                            : QStringLiteral("-Hans"));
    if (locale.territory() == QLocale::AnyTerritory) return language;
    return language + QLatin1Char('-') + QLocale::territoryToCode(locale.territory());
}

}  // namespace platform

#include "platform/ui/KeyboardType.h"

namespace platform {

Qt::InputMethodHints inputMethodHintsFor(KeyboardType type, bool secure) {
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
        default:
            return hints;
    }
}

}  // namespace platform

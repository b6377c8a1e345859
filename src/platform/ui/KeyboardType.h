#pragma once

#include <Qt>

namespace platform {

// The phone's keyboard kinds, numbered as the phone numbers them.
enum class KeyboardType {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
    DecimalPad = 8,
};

// What an editor tells the input method for a keyboard kind; secure entry also hides the text.
Qt::InputMethodHints inputMethodHintsFor(KeyboardType type, bool secure = false);

}  // namespace platform
